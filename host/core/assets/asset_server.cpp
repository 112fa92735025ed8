// No fallback to index.html for unknown paths: the client routes on the fragment, so a miss is a
// real 404 rather than a page that hides a broken reference.
#include "core/assets/asset_server.hpp"

#include <algorithm>

#include "core/assets/brotli.hpp"
#include "core/mime.hpp"
#include "core/util/percent_decode.hpp"

namespace veyrak::host {

namespace {

// The key the bare root "/" maps to, since the table holds files and has no entry for "/".
constexpr std::string_view kIndex = "/index.html";
constexpr std::string_view kPageHost = "localhost";
constexpr std::string_view kTextType = "text/plain; charset=utf-8";

// Splits on '/' and tests each whole segment, so "/a/../b" is caught by its ".." segment while
// "/a..b" passes. The empty segment before the leading slash is harmless.
bool has_dot_segment(std::string_view path) {
    while (!path.empty()) {
        const auto end = path.find('/');
        const auto segment = path.substr(0, end);
        if (segment == "." || segment == "..") return true;
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return false;
}

// A prefix match, so a type that carries parameters, such as "text/html; charset=utf-8", still
// counts as HTML.
bool is_html(std::string_view content_type) {
    return content_type.starts_with("text/html");
}

}  // namespace

// The checks run on the decoded text, so an encoded escape such as "/%2e%2e/x" becomes "/../x" and
// is refused. A path without a leading slash is refused before decoding.
std::optional<std::string> asset_key_for(std::string_view request_path) {
    if (!request_path.starts_with('/')) return std::nullopt;
    auto decoded = percent_decode(request_path);
    if (!decoded) return std::nullopt;
    if (decoded->find('\0') != std::string::npos || decoded->find('\\') != std::string::npos) {
        return std::nullopt;
    }
    if (has_dot_segment(*decoded)) return std::nullopt;
    if (*decoded == "/") return std::string(kIndex);
    return decoded;
}

// Each slot lines up by index with one table entry and is filled lazily by decompressed().
AssetServer::AssetServer(std::span<const AssetEntry> table, std::string content_security_policy)
    : table_(table),
      content_security_policy_(std::move(content_security_policy)),
      slots_(std::make_unique<Slot[]>(table.size())) {}

AssetResponse AssetServer::serve(std::string_view method, std::string_view host,
                                 std::string_view request_path) {
    if (method != "GET" && method != "HEAD") return {405, kTextType, {}, {}};
    // Any host but "localhost" gets the same 404 as an unknown path.
    const auto key = host == kPageHost ? asset_key_for(request_path) : std::nullopt;
    if (!key) return {404, kTextType, {}, {}};
    // lower_bound needs the table sorted by path. It returns the first entry not less than the
    // key, so an exact match is still checked afterwards.
    const auto found = std::lower_bound(
        table_.begin(), table_.end(), *key,
        [](const AssetEntry& entry, const std::string& path) { return entry.path < path; });
    if (found == table_.end() || found->path != *key) return {404, kTextType, {}, {}};
    const auto& bytes = decompressed(static_cast<std::size_t>(found - table_.begin()));
    if (!bytes) return {500, kTextType, {}, {}};
    const auto content_type = mime_type_for(found->path);
    // The body views the slot's vector, which lives as long as the server. The policy is attached
    // only when the content type is HTML.
    return {200, content_type, *bytes,
            is_html(content_type) ? content_security_policy_ : std::string()};
}

// call_once decodes each entry at most once, even when first requests race. A failed decode is
// stored as null, so every later request for that entry gets 500 with no retry.
const std::optional<std::vector<std::uint8_t>>& AssetServer::decompressed(std::size_t index) {
    auto& slot = slots_[index];
    std::call_once(slot.once, [&] {
        const auto& entry = table_[index];
        slot.bytes = brotli_decompress({entry.compressed, entry.compressed_size}, entry.raw_size);
    });
    return slot.bytes;
}

}  // namespace veyrak::host
