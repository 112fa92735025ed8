// Page events: listening and no longer listening, messages between windows, and the events the host
// raises itself. A page hears only the events it listens to, and only pages in the grant hear any.
#pragma once

#include <string_view>

#include "core/bridge/command_registry.hpp"
#include "core/platform.hpp"

namespace veyrak::host {

// Main thread. Hands the event to the window's page when the page is granted and listens to it.
void send_event(Window& window, std::string_view event, const Json& payload);
// Main thread. The same for every window.
void announce(Platform& platform, std::string_view event, const Json& payload);

// event_listen {event} → listener id; event_unlisten {id}; event_emit {event, payload};
// event_emit_to {target, event, payload}.
void register_event_commands(CommandRegistry& commands, Platform& platform);

}  // namespace veyrak::host
