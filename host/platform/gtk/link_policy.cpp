// Translates WebKit's description of a navigation into the core's link activation.
#include "platform/gtk/link_policy.hpp"

#include "core/services/link_rules.hpp"

namespace veyrak::host::gtk {

namespace {

// GDK numbers the buttons 1, 2 and 3; any other number, including 0 when no button was used, maps
// to none.
MouseButton button_of(guint button) {
    switch (button) {
        case 1:
            return MouseButton::primary;
        case 2:
            return MouseButton::middle;
        case 3:
            return MouseButton::secondary;
        default:
            return MouseButton::none;
    }
}

}  // namespace

std::optional<std::string> new_window_address_for_opener(WebKitNavigationAction* action) {
    auto* request = webkit_navigation_action_get_request(action);
    const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
    if (uri == nullptr) return std::nullopt;
    const std::string address(uri);
    // A navigation that is not a link click, such as a script opening a window, is judged on its
    // address alone.
    if (webkit_navigation_action_get_navigation_type(action) !=
        WEBKIT_NAVIGATION_TYPE_LINK_CLICKED) {
        return new_window_goes_to_opener(address) ? std::optional(address) : std::nullopt;
    }
    // Meta and Super both count as meta, and Mod1 counts as Alt.
    const guint modifiers = webkit_navigation_action_get_modifiers(action);
    // new_window is set because the action is a request for a new window; hand_to_opener weighs
    // the button, the modifiers and the address together.
    const LinkActivation link{
        .button = button_of(webkit_navigation_action_get_mouse_button(action)),
        .ctrl = (modifiers & GDK_CONTROL_MASK) != 0,
        .shift = (modifiers & GDK_SHIFT_MASK) != 0,
        .meta = (modifiers & (GDK_META_MASK | GDK_SUPER_MASK)) != 0,
        .alt = (modifiers & GDK_MOD1_MASK) != 0,
        .new_window = true,
        .address = address};
    return hand_to_opener(link) ? std::optional(address) : std::nullopt;
}

}  // namespace veyrak::host::gtk
