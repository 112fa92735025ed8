// Posting work to the GTK main loop from any thread.
#pragma once

#include "core/util/executor.hpp"

namespace veyrak::host::gtk {

class MainThread final : public Executor {
  public:
    bool post(std::function<void()> task) override;
};

}  // namespace veyrak::host::gtk
