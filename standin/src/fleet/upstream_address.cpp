/*
 * Checks an endpoint base URL and splits it into a lower-cased origin and a path prefix without
 * trailing slashes. parse_upstream_address rejects other schemes and forbidden characters first.
 * It then passes the part before the first '/' to valid_authority, which accepts a bracketed IPv6
 * or a name or IPv4 host and leaves any port to valid_port.
 */
#include "fleet/upstream_address.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace veyrak::standin {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool valid_port(std::string_view port) {
    // At most five digits keeps stoi inside int range; 0 and 65536 to 99999 are then refused.
    if (port.empty() || port.size() > 5) return false;
    if (!std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const int number = std::stoi(std::string(port));
    return number > 0 && number <= 65535;
}

// A name, an IPv4 address or a bracketed IPv6 address, with an optional port.
bool valid_authority(std::string_view authority) {
    if (authority.empty()) return false;
    std::string_view host = authority;
    // Only hex digits, ':' and '.' may sit inside the brackets, and close == 1 refuses "[]". After
    // ']' comes nothing, or ':' and a port.
    if (authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        const auto inside = authority.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(),
                         [](unsigned char c) { return std::isxdigit(c) || c == ':' || c == '.'; }))
            return false;
        const auto rest = authority.substr(close + 1);
        return rest.empty() || (rest.front() == ':' && valid_port(rest.substr(1)));
    }
    // The last colon splits off a port. So "host:" fails on the empty port, and "a:b:8080" leaves
    // "a:b" as the host, which fails the character check.
    if (const auto colon = authority.rfind(':'); colon != std::string_view::npos) {
        if (!valid_port(authority.substr(colon + 1))) return false;
        host = authority.substr(0, colon);
    }
    return !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '.' || c == '_';
    });
}

}  // namespace

std::optional<UpstreamAddress> parse_upstream_address(const std::string& base_url) {
    const auto scheme_end = base_url.find("://");
    if (scheme_end == std::string::npos) return std::nullopt;
    // The scheme is matched case-insensitively.
    const auto scheme = lower(base_url.substr(0, scheme_end));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const auto rest = std::string_view(base_url).substr(scheme_end + 3);
    // Blanks, control characters, DEL, '?', '#', '@' and '\\' anywhere after the scheme refuse the
    // whole address, path included.
    if (std::any_of(rest.begin(), rest.end(), [](unsigned char c) {
            return c <= ' ' || c == 0x7f || c == '?' || c == '#' || c == '@' || c == '\\';
        })) {
        return std::nullopt;
    }
    const auto slash = rest.find('/');
    const auto authority = rest.substr(0, slash);
    if (!valid_authority(authority)) return std::nullopt;
    std::string path = slash == std::string_view::npos ? "" : std::string(rest.substr(slash));
    while (!path.empty() && path.back() == '/') path.pop_back();
    return UpstreamAddress{scheme + "://" + lower(std::string(authority)), path};
}

}  // namespace veyrak::standin
