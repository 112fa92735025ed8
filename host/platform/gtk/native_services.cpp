// The GTK implementations of the native services' seams, handed to the core's registration.
#include "platform/gtk/native_services.hpp"

#include <glib.h>

#include "core/services/native_commands.hpp"
#include "core/util/stderr_line.hpp"

namespace veyrak::host::gtk {

// Members are built in declaration order, and dialogs_ and opener_ come last, so they can bind to
// the already built save_dialog_ and gio_opener_. An object supplied through a seam must outlive
// these services.
NativeServices::NativeServices(Application& application, NativeServiceSeams seams)
    : application_(application),
      scope_(FileScope::standard_roots(g_get_home_dir(), g_get_tmp_dir())),
      clipboard_(application.main_thread()),
      save_dialog_(application),
      gio_opener_(application.main_thread()),
      windows_(application),
      dialogs_(seams.dialogs != nullptr ? *seams.dialogs : save_dialog_),
      opener_(seams.opener != nullptr ? *seams.opener : gio_opener_) {
    // Both hooks capture this, so the destructor clears them before the members they use are
    // destroyed.
    application_.set_window_hooks({
        .open_externally =
            [this](const std::string& address) {
                // No caller waits on an external open, so a failure is only logged to standard
                // error with the address and the reason.
                opener_.open(address, [address](Check opened) {
                    if (!opened)
                        write_stderr_line("veyrak: cannot open " + address + ": " + opened.error() +
                                          "\n");
                });
            },
        .closed =
            [this](WindowId window) {
                // Drops what the closed window was granted and held, keyed by its id.
                grant_.forget(window);
                resources_.forget(window);
            },
    });
}

NativeServices::~NativeServices() {
    application_.set_window_hooks({});
}

void NativeServices::register_commands(CommandRegistry& commands) {
    // The same scope_ and resources_ are given to both the file and the image commands; images are
    // decoded by decoder_ on the application's workers under the default ImageLimits.
    register_native_commands(commands, {.dialogs = dialogs_,
                                        .files = {scope_, grant_, resources_},
                                        .opener = opener_,
                                        .images = {decoder_, clipboard_, scope_, resources_,
                                                   application_.workers(), ImageLimits{}},
                                        .platform = application_,
                                        .windows = windows_});
}

}  // namespace veyrak::host::gtk
