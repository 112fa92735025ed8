// The encoded bytes are fetched rather than a decoded pixbuf, so an oversized image is refused
// before its pixels are allocated, and the decode can leave the main thread.
#include "platform/gtk/clipboard_image.hpp"

#include <gtk/gtk.h>

#include <memory>
#include <optional>

namespace veyrak::host::gtk {

namespace {

struct Request {
    Clipboard::EncodedAnswer answer;
};

// PNG first: every toolkit offers it for copied images, and it is lossless.
GdkAtom preferred_image_target(GdkAtom* targets, gint count) {
    GdkAtom fallback = GDK_NONE;
    for (gint i = 0; i < count; ++i) {
        gchar* name = gdk_atom_name(targets[i]);
        const std::string_view type(name);
        if (type == "image/png") {
            g_free(name);
            return targets[i];
        }
        if (fallback == GDK_NONE && type.starts_with("image/")) fallback = targets[i];
        g_free(name);
    }
    return fallback;
}

void on_contents(GtkClipboard*, GtkSelectionData* selection, gpointer data) {
    const std::unique_ptr<Request> request(static_cast<Request*>(data));
    const guchar* bytes = gtk_selection_data_get_data(selection);
    const gint length = gtk_selection_data_get_length(selection);
    if (bytes == nullptr || length <= 0) {
        request->answer(std::optional<Bytes>());
        return;
    }
    request->answer(std::optional<Bytes>(std::in_place, bytes, bytes + length));
}

void on_targets(GtkClipboard* clipboard, GdkAtom* targets, gint count, gpointer data) {
    std::unique_ptr<Request> request(static_cast<Request*>(data));
    const GdkAtom target = preferred_image_target(targets, count);
    if (target == GDK_NONE) {
        request->answer(std::optional<Bytes>());
        return;
    }
    gtk_clipboard_request_contents(clipboard, target, on_contents, request.release());
}

}  // namespace

void ClipboardImage::read_encoded_image(EncodedAnswer answer) {
    const bool queued = main_thread_.post([answer] {
        gtk_clipboard_request_targets(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), on_targets,
                                      new Request{answer});
    });
    if (!queued) answer(refuse("the host is busy"));
}

}  // namespace veyrak::host::gtk
