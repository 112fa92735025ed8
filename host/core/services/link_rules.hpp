// Which link activations the host takes away from the web view and hands to the opener instead.
#pragma once

#include <string_view>

namespace veyrak::host {

enum class MouseButton { none, primary, middle, secondary };

struct LinkActivation {
    MouseButton button = MouseButton::none;
    bool ctrl = false;
    bool shift = false;
    bool meta = false;
    bool alt = false;
    // The link asks for a new window (target "_blank").
    bool new_window = false;
    // Absolute address of the link, already resolved against the page.
    std::string_view address;
};

// A primary click without Meta or Alt on a link that opens a new window or is clicked with Ctrl or
// Shift, whose address the opener accepts.
bool hand_to_opener(const LinkActivation& link);

// Requests for a new window (from any frame, with or without a click) never create one: an address
// the opener accepts is opened by the system, anything else is dropped.
bool new_window_goes_to_opener(std::string_view address);

}  // namespace veyrak::host
