// Opener allow-list. The address is handed to another program, so anything unusual is refused.
#include "core/services/opener_rules.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace veyrak::host {

namespace {

constexpr std::array allowed_schemes{"http", "https", "mailto", "tel"};

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// C0 controls, space, DEL, and the UTF-8 forms of C1 controls, no-break space and the Unicode line
// and paragraph separators, which other programs may treat as breaks.
bool has_control_or_space(std::string_view address) {
    for (std::size_t i = 0; i < address.size(); ++i) {
        const auto byte = static_cast<unsigned char>(address[i]);
        if (byte <= 0x20 || byte == 0x7f) return true;
        if (byte == 0xc2 && i + 1 < address.size()) {
            const auto next = static_cast<unsigned char>(address[i + 1]);
            if (next <= 0x9f || next == 0xa0) return true;
        }
        if (byte == 0xe2 && address.substr(i + 1, 2) == "\x80\xa8") return true;
        if (byte == 0xe2 && address.substr(i + 1, 2) == "\x80\xa9") return true;
    }
    return false;
}

}  // namespace

Check check_openable_address(std::string_view address) {
    if (address.empty()) return refuse("the address is empty");
    if (has_control_or_space(address)) return refuse("the address contains invalid characters");
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0 || !is_ascii_letter(address.front())) {
        return refuse("the address has no scheme");
    }
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), lower);
    if (std::find(allowed_schemes.begin(), allowed_schemes.end(), scheme) ==
        allowed_schemes.end()) {
        return refuse("addresses of this scheme cannot be opened: " + scheme);
    }
    const std::string_view rest = address.substr(colon + 1);
    if (scheme.starts_with("http")) {
        if (!rest.starts_with("//") || rest.size() == 2 || rest[2] == '/') {
            return refuse("the address has no host");
        }
    } else if (rest.empty()) {
        return refuse("the address is incomplete");
    }
    return Done{};
}

}  // namespace veyrak::host
