// GIO parses the address once more; an address it cannot parse is refused, not repaired.
#include "platform/gtk/gio_opener.hpp"

#include <gtk/gtk.h>

#include <memory>

#include "platform/gtk/gobject_ptr.hpp"

namespace veyrak::host::gtk {

namespace {

void on_launched(GObject*, GAsyncResult* result, gpointer data) {
    // Takes back ownership of the Answer that open allocated, so it is freed whichever branch
    // runs.
    const std::unique_ptr<Opener::Answer> answer(static_cast<Opener::Answer*>(data));
    GError* error = nullptr;
    if (g_app_info_launch_default_for_uri_finish(result, &error)) {
        (*answer)(Done{});
        return;
    }
    // When GIO fails without setting an error, the answer gets a fixed, generic reason.
    const std::string text = error != nullptr ? error->message : "the address cannot be opened";
    g_clear_error(&error);
    (*answer)(refuse(text));
}

}  // namespace

void GioOpener::open(const std::string& address, Answer answer) {
    // The address and the answer are captured by copy, because the task may run after the caller
    // has returned; both validation and launch happen on the main thread.
    const bool queued = main_thread_.post([address, answer] {
        if (!g_uri_is_valid(address.c_str(), G_URI_FLAGS_NONE, nullptr)) {
            answer(refuse("the address is not valid"));
            return;
        }
        const GObjectPtr<GdkAppLaunchContext> context(
            gdk_display_get_app_launch_context(gdk_display_get_default()));
        g_app_info_launch_default_for_uri_async(address.c_str(),
                                                G_APP_LAUNCH_CONTEXT(context.get()), nullptr,
                                                on_launched, new Answer(answer));
    });
    // When the executor refuses the task, the answer is still given exactly once, on the caller's
    // thread.
    if (!queued) answer(refuse("the host is busy"));
}

}  // namespace veyrak::host::gtk
