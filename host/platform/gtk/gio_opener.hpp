// The opener on GIO: the system's default handler for the address's scheme, launched without a
// shell.
#pragma once

#include "core/services/opener_service.hpp"
#include "core/util/executor.hpp"

namespace veyrak::host::gtk {

class GioOpener final : public Opener {
  public:
    explicit GioOpener(Executor& main_thread) : main_thread_(main_thread) {}
    void open(const std::string& address, Answer answer) override;

  private:
    Executor& main_thread_;
};

}  // namespace veyrak::host::gtk
