// One-shot decoding into a buffer of the recorded size; the packer checked every entry round-trips.
#include "core/assets/brotli.hpp"

#include <brotli/decode.h>

namespace veyrak::host {

std::optional<std::vector<std::uint8_t>> brotli_decompress(
    std::span<const unsigned char> compressed, std::size_t raw_size) {
    // One spare byte tells an exact fit from data that would decode to more than recorded.
    std::vector<std::uint8_t> decoded(raw_size + 1);
    std::size_t decoded_size = decoded.size();
    const auto result = BrotliDecoderDecompress(compressed.size(), compressed.data(), &decoded_size,
                                                decoded.data());
    if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != raw_size) return std::nullopt;
    decoded.resize(raw_size);
    return decoded;
}

}  // namespace veyrak::host
