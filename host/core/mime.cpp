// Content types by extension; unknown extensions are served as opaque bytes.
#include "core/mime.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace veyrak::host {

namespace {

// mime_type_for searches this table front to back for an exact match, so each extension appears
// once and in lowercase; an extension that is not listed gets application/octet-stream.
constexpr auto kTypes = std::to_array<std::pair<std::string_view, std::string_view>>({
    {"html", "text/html; charset=utf-8"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"wasm", "application/wasm"},
    {"svg", "image/svg+xml"},
    {"png", "image/png"},
    {"ico", "image/x-icon"},
    {"jpg", "image/jpeg"},
    {"webp", "image/webp"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"txt", "text/plain; charset=utf-8"},
    {"map", "application/json"},
    {"gif", "image/gif"},
    {"avif", "image/avif"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"pdf", "application/pdf"},
    {"xml", "application/xml"},
});

}  // namespace

std::string_view mime_type_for(std::string_view path) {
    const auto slash = path.find_last_of('/');
    // Only the last path segment is searched for a dot, so a dotted folder name as in
    // "/v1.2/readme" yields no extension and the opaque type.
    const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return "application/octet-stream";
    // A trailing dot gives an empty extension, which matches no entry.
    std::string extension(name.substr(dot + 1));
    // Each byte goes through unsigned char so that bytes above 127 never reach std::tolower as
    // negative values; "LOGO.PNG" becomes "png" and matches image/png.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& [known, type] : kTypes) {
        if (known == extension) return type;
    }
    return "application/octet-stream";
}

}  // namespace veyrak::host
