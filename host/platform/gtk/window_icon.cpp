// Decoded with GdkPixbuf and scaled once at start; an alpha channel is added when the file has
// none.
#include "platform/gtk/window_icon.hpp"

#include <gtk/gtk.h>

#include "platform/gtk/gobject_ptr.hpp"

namespace veyrak::host::gtk {

namespace {

constexpr int kIconSize = 16;
constexpr const char* kIconPath = "/favicon-32.png";

}  // namespace

void install_window_icon(AssetServer& assets) {
    const auto icon = assets.serve("GET", "localhost", kIconPath);
    if (icon.status != 200) return;
    const GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    const bool decoded =
        gdk_pixbuf_loader_write(loader.get(), icon.body.data(), icon.body.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader.get(), nullptr);
    GdkPixbuf* source = decoded ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;
    if (source == nullptr) return;
    const GObjectPtr<GdkPixbuf> scaled(
        gdk_pixbuf_scale_simple(source, kIconSize, kIconSize, GDK_INTERP_BILINEAR));
    const GObjectPtr<GdkPixbuf> rgba(gdk_pixbuf_add_alpha(scaled.get(), FALSE, 0, 0, 0));
    gtk_window_set_default_icon(rgba.get());
}

}  // namespace veyrak::host::gtk
