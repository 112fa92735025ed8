// Answers the page origin's requests from the asset table: path rules, content types, the CSP on
// HTML, and decompression once per asset.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/assets/asset_table.hpp"

namespace veyrak::host {

// The table key for a request path: "/" is "/index.html"; the path is percent-decoded once and
// refused when that fails or it holds a NUL, a backslash, or a "." or ".." segment.
std::optional<std::string> asset_key_for(std::string_view request_path);

struct AssetResponse {
    int status;  // 200; 404 for a path outside the table; 405; 500 for a corrupt entry
    std::string_view content_type;
    std::span<const std::uint8_t> body;   // for 200, the decompressed file (owned by the server)
    std::string content_security_policy;  // set on HTML documents only
};

class AssetServer {
  public:
    AssetServer(std::span<const AssetEntry> table, std::string content_security_policy);

    // method: GET or HEAD (HEAD gets the same answer; the engine drops the body).
    AssetResponse serve(std::string_view method, std::string_view host,
                        std::string_view request_path);

  private:
    struct Slot {
        std::once_flag once;
        std::optional<std::vector<std::uint8_t>> bytes;
    };

    const std::optional<std::vector<std::uint8_t>>& decompressed(std::size_t index);

    std::span<const AssetEntry> table_;
    std::string content_security_policy_;
    std::unique_ptr<Slot[]> slots_;
};

}  // namespace veyrak::host
