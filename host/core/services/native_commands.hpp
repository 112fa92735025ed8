// Every native service the host lends the page, registered in one place: dialogs, file access, the
// opener, clipboard and images, windows and events. The program adds its store and diagnostics
// commands beside these; together they must be exactly the granted commands.
#pragma once

#include "core/bridge/command_registry.hpp"
#include "core/platform.hpp"
#include "core/services/file_service.hpp"
#include "core/services/image_service.hpp"
#include "core/services/opener_service.hpp"
#include "core/services/window_service.hpp"

namespace veyrak::host {

struct NativeCommandServices {
    Dialogs& dialogs;
    FileAccess files;
    Opener& opener;
    ImageServices images;
    Platform& platform;
    WindowControl& windows;
};

void register_native_commands(CommandRegistry& commands, const NativeCommandServices& services);

}  // namespace veyrak::host
