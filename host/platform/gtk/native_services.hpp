// The host's native services on GTK, registered with the bridge: save dialog, file access, opener,
// clipboard and images, windows and events. The self-test swaps the dialog and the opener for its
// own, so the grant and scope checks run unchanged without a person at the screen.
#pragma once

#include "core/bridge/command_registry.hpp"
#include "core/services/file_service.hpp"
#include "core/services/image_service.hpp"
#include "core/services/opener_service.hpp"
#include "platform/gtk/application.hpp"
#include "platform/gtk/clipboard_image.hpp"
#include "platform/gtk/gio_opener.hpp"
#include "platform/gtk/pixbuf_decoder.hpp"
#include "platform/gtk/save_dialog.hpp"
#include "platform/gtk/window_control.hpp"

namespace veyrak::host::gtk {

struct NativeServiceSeams {
    Dialogs* dialogs = nullptr;  // null: the native save dialog
    Opener* opener = nullptr;    // null: the system's default handlers through GIO
};

class NativeServices {
  public:
    // Also routes the windows' new-window requests to the opener and forgets a closed window's
    // writable paths and handles.
    explicit NativeServices(Application& application, NativeServiceSeams seams = {});
    // Unhooks the windows, which may outlive the services while the application shuts down.
    ~NativeServices();
    NativeServices(const NativeServices&) = delete;
    NativeServices& operator=(const NativeServices&) = delete;

    void register_commands(CommandRegistry& commands);

  private:
    Application& application_;
    FileScope scope_;
    SaveGrant grant_;
    ResourceTable resources_;
    PixbufDecoder decoder_;
    ClipboardImage clipboard_;
    SaveDialog save_dialog_;
    GioOpener gio_opener_;
    WindowControl windows_;
    Dialogs& dialogs_;
    Opener& opener_;
};

}  // namespace veyrak::host::gtk
