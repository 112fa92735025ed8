// Parsing of the --listen argument and the loopback test that guards the test hooks.
#include "http/listen_address.hpp"

#include <charconv>

namespace veyrak::standin {

std::optional<ListenAddress> parse_listen_address(std::string_view text) {
    // The last colon splits off the port, so the colons inside an IPv6 host stay with it:
    // "[::1]:8080" gives "[::1]" and "8080". A colon at index 0 means an empty host, as in ":80",
    // and is rejected.
    const auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    auto host = text.substr(0, colon);
    const auto port_text = text.substr(colon + 1);
    if (host.front() == '[') {
        // "[]" is too short to hold a host, and a host must end with the closing bracket.
        if (host.size() < 3 || host.back() != ']') return std::nullopt;
        host = host.substr(1, host.size() - 2);
    } else if (host.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    int port = -1;
    const auto* end = port_text.data() + port_text.size();
    const auto [ptr, error] = std::from_chars(port_text.data(), end, port);
    // ptr != end rejects trailing characters such as "80x". A negative number such as "-1" parses
    // but fails the range check.
    if (port_text.empty() || error != std::errc{} || ptr != end || port < 0 || port > 65535) {
        return std::nullopt;
    }
    return ListenAddress{std::string(host), port};
}

bool is_loopback_host(std::string_view host) {
    if (host == "localhost" || host == "::1") return true;
    if (!host.starts_with("127.")) return false;
    int dots = 0;
    for (const char c : host) {
        if (c == '.') {
            ++dots;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    return dots == 3;
}

// "[::1]:80" checks "::1"; anything after the bracket other than a ":port" suffix is refused.
bool is_loopback_host_header(std::string_view header) {
    if (header.starts_with('[')) {
        const auto end = header.find(']');
        if (end == std::string_view::npos) return false;
        const auto rest = header.substr(end + 1);
        if (!rest.empty() && !rest.starts_with(':')) return false;
        return is_loopback_host(header.substr(1, end - 1));
    }
    // With no colon, substr takes the whole header, so "localhost" is checked as it stands.
    const auto colon = header.find(':');
    return is_loopback_host(header.substr(0, colon));
}

std::string server_url(std::string_view host, int port) {
    // A colon can only come from an IPv6 address, which needs brackets in a URL.
    const bool ipv6 = host.find(':') != std::string_view::npos;
    std::string url = "http://";
    url.append(ipv6 ? "[" : "").append(host).append(ipv6 ? "]" : "");
    url.append(":").append(std::to_string(port));
    return url;
}

}  // namespace veyrak::standin
