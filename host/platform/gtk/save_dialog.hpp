// The native save-as dialog, modal over the window that asked for it.
#pragma once

#include "core/platform.hpp"
#include "core/services/file_service.hpp"

namespace veyrak::host::gtk {

class SaveDialog final : public Dialogs {
  public:
    explicit SaveDialog(Platform& platform) : platform_(platform) {}
    void choose_save_path(const std::string& window_label, const std::string& default_name,
                          SaveAnswer answer) override;

  private:
    Platform& platform_;
};

}  // namespace veyrak::host::gtk
