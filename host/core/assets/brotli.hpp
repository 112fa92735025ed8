// Brotli decompression of one asset whose decompressed size is known in advance.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace veyrak::host {

// Null when the data is not valid Brotli or does not decompress to exactly raw_size bytes.
std::optional<std::vector<std::uint8_t>> brotli_decompress(
    std::span<const unsigned char> compressed, std::size_t raw_size);

}  // namespace veyrak::host
