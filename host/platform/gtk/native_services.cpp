// Registration order follows start-up: dialogs, file access, opener, clipboard and images, then
// windows and events.
#include "platform/gtk/native_services.hpp"

#include <glib.h>

#include "core/services/window_service.hpp"
#include "core/util/stderr_line.hpp"

namespace veyrak::host::gtk {

NativeServices::NativeServices(Application& application, NativeServiceSeams seams)
    : application_(application),
      scope_(FileScope::standard_roots(g_get_home_dir(), g_get_tmp_dir())),
      clipboard_(application.main_thread(), decoder_),
      save_dialog_(application),
      gio_opener_(application.main_thread()),
      windows_(application),
      dialogs_(seams.dialogs != nullptr ? *seams.dialogs : save_dialog_),
      opener_(seams.opener != nullptr ? *seams.opener : gio_opener_) {
    application_.set_window_hooks({
        .open_externally =
            [this](const std::string& address) {
                opener_.open(address, [address](Check opened) {
                    if (!opened)
                        write_stderr_line("veyrak: cannot open " + address + ": " + opened.error() +
                                          "\n");
                });
            },
        .closed =
            [this](const std::string& label) {
                grant_.forget(label);
                resources_.forget(label);
            },
    });
}

NativeServices::~NativeServices() {
    application_.set_window_hooks({});
}

void NativeServices::register_commands(CommandRegistry& commands) {
    register_dialog_commands(commands, dialogs_, grant_);
    register_file_commands(commands, {scope_, grant_, resources_});
    register_opener_commands(commands, opener_);
    register_image_commands(commands, {decoder_, clipboard_, scope_, resources_, ImageLimits{}});
    register_window_commands(commands, application_, windows_);
}

}  // namespace veyrak::host::gtk
