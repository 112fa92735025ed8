// The encoded bytes are fetched rather than a decoded pixbuf, so an oversized image is refused
// before its pixels are allocated.
#include "platform/gtk/clipboard_image.hpp"

#include <gtk/gtk.h>

#include <memory>

namespace veyrak::host::gtk {

namespace {

struct Request {
    const ImageDecoder& decoder;
    ImageLimits limits;
    Clipboard::ImageAnswer answer;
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
        request->answer(std::shared_ptr<Image>());
        return;
    }
    request->answer(request->decoder.decode(std::span(bytes, static_cast<std::size_t>(length)),
                                            request->limits));
}

void on_targets(GtkClipboard* clipboard, GdkAtom* targets, gint count, gpointer data) {
    std::unique_ptr<Request> request(static_cast<Request*>(data));
    const GdkAtom target = preferred_image_target(targets, count);
    if (target == GDK_NONE) {
        request->answer(std::shared_ptr<Image>());
        return;
    }
    gtk_clipboard_request_contents(clipboard, target, on_contents, request.release());
}

}  // namespace

void ClipboardImage::read_image(const ImageLimits& limits, ImageAnswer answer) {
    const bool queued = main_thread_.post([this, limits, answer] {
        gtk_clipboard_request_targets(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), on_targets,
                                      new Request{decoder_, limits, answer});
    });
    if (!queued) answer(refuse("the host is busy"));
}

}  // namespace veyrak::host::gtk
