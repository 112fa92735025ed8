// An endpoint's base address taken apart the way the HTTP client needs it: the origin to connect
// to and the path every request path is appended to.
#pragma once

#include <optional>
#include <string>

namespace veyrak::standin {

struct UpstreamAddress {
    std::string origin;       // "http://host:port" or "https://host", lower-case scheme and host
    std::string path_prefix;  // "" or "/v1", never ending in "/"
};

// http:// or https://, a host with an optional port, and an optional path. Nothing else: no user
// information, query, fragment, blanks or control characters, none of which a request path built
// on the address could carry safely.
std::optional<UpstreamAddress> parse_upstream_address(const std::string& base_url);

// The address a request for `path` ("/models") goes to, relative to the origin.
inline std::string upstream_path(const UpstreamAddress& address, const std::string& path) {
    return address.path_prefix + path;
}

}  // namespace veyrak::standin
