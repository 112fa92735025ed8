// The address a new-window request should be opened at by the system, if any.
#pragma once

#include <webkit2/webkit2.h>

#include <optional>
#include <string>

namespace veyrak::host::gtk {

// A link click follows the link rules (primary button, no Meta or Alt, an allowed scheme); a
// request from a script only needs an allowed scheme. Null when nothing should be opened.
std::optional<std::string> new_window_address_for_opener(WebKitNavigationAction* action);

}  // namespace veyrak::host::gtk
