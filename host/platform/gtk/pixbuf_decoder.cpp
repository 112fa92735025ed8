// Loaders are independent objects, so decoding runs on the bridge's worker threads.
#include "platform/gtk/pixbuf_decoder.hpp"

#include <gdk-pixbuf/gdk-pixbuf.h>

#include <optional>
#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace veyrak::host::gtk {

namespace {

// Lives on decode's stack for a single call and carries the refusal from the size-prepared handler
// back to decode.
struct SizeGate {
    const ImageLimits& limits;
    std::optional<std::string> refusal;
};

// Asking for a zero size tells the loader to allocate nothing more and fail.
void on_size_prepared(GdkPixbufLoader* loader, gint width, gint height, gpointer data) {
    auto& gate = *static_cast<SizeGate*>(data);
    // Checks the dimensions from the header against the caps before the loader allocates any
    // pixels.
    const auto allowed = check_dimensions(width, height, gate.limits);
    if (allowed) return;
    gate.refusal = allowed.error();
    gdk_pixbuf_loader_set_size(loader, 0, 0);
}

}  // namespace

Result<std::shared_ptr<Image>> PixbufDecoder::decode(std::span<const std::uint8_t> encoded,
                                                     const ImageLimits& limits) const {
    // The encoded size is refused before a loader is even created.
    const auto size = check_encoded_size(encoded.size(), limits);
    if (!size) return refuse(size.error());
    const GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    SizeGate gate{limits, std::nullopt};
    g_signal_connect(loader.get(), "size-prepared", G_CALLBACK(on_size_prepared), &gate);
    const bool written =
        gdk_pixbuf_loader_write(loader.get(), encoded.data(), encoded.size(), nullptr);
    // Close runs even after a failed write, and neither result is looked at until the size gate
    // has been checked.
    const bool closed = gdk_pixbuf_loader_close(loader.get(), nullptr);
    // A size refusal is reported ahead of the generic decode failure that the zero size causes.
    if (gate.refusal) return refuse(*gate.refusal);
    GdkPixbuf* pixbuf = gdk_pixbuf_loader_get_pixbuf(loader.get());
    if (!written || !closed || pixbuf == nullptr) return refuse("the image cannot be decoded");
    // Only 8 bits per sample are converted.
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8) return refuse("unsupported pixel format");

    const auto width = gdk_pixbuf_get_width(pixbuf);
    const auto height = gdk_pixbuf_get_height(pixbuf);
    // The dimensions are checked again on the decoded pixbuf itself, not only on the header.
    const auto allowed = check_dimensions(width, height, limits);
    if (!allowed) return refuse(allowed.error());
    // The pixbuf's own row stride and channel count are passed, so to_tight_rgba reads each row
    // from its real offset.
    auto rgba = to_tight_rgba(
        {.pixels = {gdk_pixbuf_read_pixels(pixbuf), gdk_pixbuf_get_byte_length(pixbuf)},
         .width = static_cast<std::uint32_t>(width),
         .height = static_cast<std::uint32_t>(height),
         .row_stride = static_cast<std::uint32_t>(gdk_pixbuf_get_rowstride(pixbuf)),
         .channels = static_cast<std::uint32_t>(gdk_pixbuf_get_n_channels(pixbuf))});
    if (!rgba) return refuse(rgba.error());
    auto image = std::make_shared<Image>();
    image->width = static_cast<std::uint32_t>(width);
    image->height = static_cast<std::uint32_t>(height);
    image->rgba = std::move(rgba).value();
    return image;
}

}  // namespace veyrak::host::gtk
