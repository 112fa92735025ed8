// Listener ids keep counting across page loads, so a stale id from an old page matches nothing.
#include "core/services/event_listeners.hpp"

#include <algorithm>
#include <stdexcept>

namespace veyrak::host {

EventListeners::Id EventListeners::listen(std::string event) {
    if (next_id_ == 0) throw std::runtime_error("listener ids exhausted");
    const Id id = next_id_++;
    events_.emplace(id, std::move(event));
    return id;
}

bool EventListeners::listening(std::string_view event) const {
    return std::any_of(events_.begin(), events_.end(),
                       [event](const auto& entry) { return entry.second == event; });
}

}  // namespace veyrak::host
