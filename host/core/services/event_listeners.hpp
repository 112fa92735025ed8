// The events one page listens to, by listener id. Main thread only: the event commands and the
// deliveries both run there.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace veyrak::host {

class EventListeners {
  public:
    using Id = std::uint32_t;

    Id listen(std::string event);
    // An id the page no longer holds is ignored.
    void unlisten(Id id) { events_.erase(id); }
    bool listening(std::string_view event) const;
    // The page is loading again: its listeners went with the old document.
    void clear() { events_.clear(); }

  private:
    Id next_id_ = 1;
    std::map<Id, std::string> events_;
};

}  // namespace veyrak::host
