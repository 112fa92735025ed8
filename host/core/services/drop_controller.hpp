// Operating-system file drags over a web view, turned into the page's drag-and-drop events. The
// toolkit reports motion, leave, drop and the dragged data separately; this keeps the sequence.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace veyrak::host {

struct DropPosition {
    double x = 0;
    double y = 0;
};

struct DropEvent {
    enum class Kind { enter, over, drop, leave };
    Kind kind;
    // Filled on enter and drop only.
    std::vector<std::string> paths;
    DropPosition position;
};

// The `drag-drop` event payload: {type, paths, position: {x, y}}.
nlohmann::json drop_event_payload(const DropEvent& event);

// Local paths of the `file:` addresses in a text/uri-list; comments, other schemes and other hosts
// are skipped.
std::vector<std::string> paths_from_uri_list(std::string_view uri_list);

class DropController {
  public:
    // What the platform does after feeding one toolkit signal in.
    struct Step {
        std::vector<DropEvent> events;
        // Ask the toolkit for the dragged uri-list; its answer goes to data_received.
        bool request_data = false;
        // Call leave_settled once the current toolkit signal has been handled: the toolkit reports
        // a leave just before a drop, so a leave only counts if no drop follows it.
        bool settle_leave = false;
    };

    Step motion(DropPosition position);
    Step leave();
    Step leave_settled();
    Step drop(DropPosition position);
    Step data_received(std::string_view uri_list);

    // Whether dragged data the toolkit delivers now was asked for by this controller.
    bool awaiting_data() const;

  private:
    enum class State { idle, awaiting_enter_data, hovering, awaiting_drop_data };

    void reset();

    State state_ = State::idle;
    bool leave_pending_ = false;
    DropPosition position_;
};

}  // namespace veyrak::host
