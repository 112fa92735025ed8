// The client's files as the packer embeds them: path-sorted entries of Brotli-compressed bytes.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace veyrak::host {

struct AssetEntry {
    std::string_view path;  // from the origin's root, e.g. "/index.html"
    const unsigned char* compressed;
    std::size_t compressed_size;
    std::size_t raw_size;
};

// Defined by each generated table; the two executables link different ones.
std::span<const AssetEntry> embedded_assets();

}  // namespace veyrak::host
