// Link activation rules shared by the click interception and the new-window policy.
#include "core/services/link_rules.hpp"

#include "core/services/opener_rules.hpp"

namespace veyrak::host {

bool hand_to_opener(const LinkActivation& link) {
    if (link.button != MouseButton::primary || link.meta || link.alt) return false;
    if (!link.new_window && !link.ctrl && !link.shift) return false;
    return check_openable_address(link.address).ok();
}

bool new_window_goes_to_opener(std::string_view address) {
    return check_openable_address(address).ok();
}

}  // namespace veyrak::host
