// Size caps for images the host decodes, checked from the header before any pixel memory is
// allocated, and the copy of decoded rows into tight RGBA.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/services/resource_table.hpp"
#include "core/services/result.hpp"

namespace veyrak::host {

struct ImageLimits {
    std::uint64_t max_encoded_bytes = 64ull * 1024 * 1024;
    std::uint32_t max_side = 16384;
    // 40 megapixels: 160 MB of RGBA.
    std::uint64_t max_pixels = 40'000'000;
};

Check check_encoded_size(std::uint64_t bytes, const ImageLimits& limits);
Check check_dimensions(std::int64_t width, std::int64_t height, const ImageLimits& limits);

// Decoded pixels as the page receives them: rows of width × 4 bytes, no padding.
struct Image : Resource {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;
};

// Describes decoded rows as a decoder hands them over: 3 or 4 channels of 8 bits, rows possibly
// padded to `row_stride` bytes; the last row may be unpadded.
struct DecodedRows {
    std::span<const std::uint8_t> pixels{};
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t row_stride = 0;
    std::uint32_t channels = 0;
};

// Copies rows into tight RGBA, adding an opaque alpha to three-channel rows. Refuses rows that do
// not fit the buffer.
Result<std::vector<std::uint8_t>> to_tight_rgba(const DecodedRows& rows);

}  // namespace veyrak::host
