// What the native services attach to every window: where new-window requests go, and what to drop
// when a window closes.
#pragma once

#include <functional>
#include <string>

#include "core/bridge/call.hpp"

namespace veyrak::host::gtk {

struct WindowHooks {
    // Called with an address the opener's rules accept; the web view itself opens nothing.
    std::function<void(const std::string& address)> open_externally;
    std::function<void(WindowId window)> closed;
};

}  // namespace veyrak::host::gtk
