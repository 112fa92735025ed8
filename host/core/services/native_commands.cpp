// Registration order follows start-up: dialogs, file access, opener, clipboard and images, then
// windows and events.
#include "core/services/native_commands.hpp"

#include "core/services/event_service.hpp"

namespace veyrak::host {

void register_native_commands(CommandRegistry& commands, const NativeCommandServices& services) {
    register_dialog_commands(commands, services.dialogs, services.files.grant);
    register_file_commands(commands, services.files);
    register_opener_commands(commands, services.opener);
    register_image_commands(commands, services.images);
    register_window_commands(commands, services.platform, services.windows);
    register_event_commands(commands, services.platform);
}

}  // namespace veyrak::host
