// Image caps and the RGBA copy.
#include "core/services/image_limits.hpp"

#include <string>

namespace veyrak::host {

Check check_encoded_size(std::uint64_t bytes, const ImageLimits& limits) {
    // A zero-byte input is refused here, so a caller that checks before decoding never passes an
    // empty buffer on.
    if (bytes == 0) return refuse("the image is empty");
    if (bytes > limits.max_encoded_bytes) return refuse("the image file is too large");
    return Done{};
}

Check check_dimensions(std::int64_t width, std::int64_t height, const ImageLimits& limits) {
    if (width <= 0 || height <= 0) return refuse("the image has no pixels");
    if (width > limits.max_side || height > limits.max_side) {
        return refuse("the image is too large: " + std::to_string(width) + " x " +
                      std::to_string(height));
    }
    // Both sides are positive and at most max_side here, so the unsigned product cannot overflow.
    // With the defaults, 16384 x 16384 passes the side cap but gives 268,435,456 pixels, which is
    // over 40,000,000 and refused.
    if (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) >
        limits.max_pixels) {
        return refuse("the image has too many pixels");
    }
    return Done{};
}

Result<std::vector<std::uint8_t>> to_tight_rgba(const DecodedRows& rows) {
    if (rows.channels != 3 && rows.channels != 4) return refuse("unsupported pixel format");
    const std::uint64_t row_bytes = std::uint64_t{rows.width} * rows.channels;
    // The stride must hold a whole row. Checking for zero sizes first also keeps height - 1 below
    // from wrapping.
    if (rows.width == 0 || rows.height == 0 || rows.row_stride < row_bytes) {
        return refuse("the image rows are malformed");
    }
    // The last row may end without padding, so only the strides before it count in full. For
    // example, width 3, 3 channels, stride 12 and height 2 need 12 + 9 = 21 bytes.
    const std::uint64_t needed = std::uint64_t{rows.row_stride} * (rows.height - 1) + row_bytes;
    if (rows.pixels.size() < needed) return refuse("the image rows are truncated");

    std::vector<std::uint8_t> rgba;
    rgba.reserve(std::uint64_t{rows.width} * rows.height * 4);
    for (std::uint32_t y = 0; y < rows.height; ++y) {
        const std::uint8_t* row = rows.pixels.data() + std::uint64_t{rows.row_stride} * y;
        for (std::uint32_t x = 0; x < rows.width; ++x) {
            const std::uint8_t* pixel = row + std::uint64_t{x} * rows.channels;
            rgba.insert(rgba.end(), pixel, pixel + 3);
            // Three-channel pixels get alpha 0xff, so each output pixel is four bytes.
            rgba.push_back(rows.channels == 4 ? pixel[3] : 0xff);
        }
    }
    return rgba;
}

}  // namespace veyrak::host
