// File drag sequence: motion → (data) enter → over … → drop → (data) drop, or → leave.
#include "core/services/drop_controller.hpp"

namespace veyrak::host {

namespace {

const char* kind_name(DropEvent::Kind kind) {
    switch (kind) {
        case DropEvent::Kind::enter:
            return "enter";
        case DropEvent::Kind::over:
            return "over";
        case DropEvent::Kind::drop:
            return "drop";
        case DropEvent::Kind::leave:
            return "leave";
    }
    return "leave";
}

// The value of one hex digit, or -1 for any other character, which decode_path treats as a
// malformed escape.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent-decodes a path; empty when an escape is malformed or decodes to NUL.
std::string decode_path(std::string_view encoded) {
    std::string decoded;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] != '%') {
            decoded.push_back(encoded[i]);
            continue;
        }
        // Both hex digits must follow the '%'. For "/a%2" (size 4) at i = 2, i + 2 is 4, so the
        // whole path is rejected rather than cut short.
        if (i + 2 >= encoded.size()) return {};
        const int high = hex_value(encoded[i + 1]);
        const int low = hex_value(encoded[i + 2]);
        // %00 is refused so a decoded path never holds an embedded NUL; otherwise "%20" gives
        // 2*16+0 = 32, a space.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return {};
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

// Only the text is lowered, and only ASCII letters, so callers must pass the prefix already in
// lowercase.
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lowered = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lowered != prefix[i]) return false;
    }
    return true;
}

std::string path_from_file_uri(std::string_view uri) {
    if (!starts_with_ignoring_case(uri, "file://")) return {};
    std::string_view rest = uri.substr(7);
    if (starts_with_ignoring_case(rest, "localhost/")) rest.remove_prefix(9);
    if (!rest.starts_with('/')) return {};
    // A query or fragment is cut off before decoding, so an encoded %3F stays part of the name.
    const auto query = rest.find_first_of("?#");
    return decode_path(rest.substr(0, query));
}

}  // namespace

nlohmann::json drop_event_payload(const DropEvent& event) {
    return {{"type", kind_name(event.kind)},
            {"paths", event.paths},
            {"position", {{"x", event.position.x}, {"y", event.position.y}}}};
}

std::vector<std::string> paths_from_uri_list(std::string_view uri_list) {
    std::vector<std::string> paths;
    while (!uri_list.empty()) {
        const auto end = uri_list.find('\n');
        std::string_view line = uri_list.substr(0, end);
        uri_list = end == std::string_view::npos ? std::string_view{} : uri_list.substr(end + 1);
        // Lines may end in CRLF; blank lines and '#' comment lines carry no address.
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.empty() || line.starts_with('#')) continue;
        std::string path = path_from_file_uri(line);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

void DropController::reset() {
    state_ = State::idle;
    leave_pending_ = false;
}

bool DropController::awaiting_data() const {
    return state_ == State::awaiting_enter_data || state_ == State::awaiting_drop_data;
}

bool DropController::dropping() const {
    return state_ == State::awaiting_drop_data;
}

// Each motion records the position for the next event. From idle, the enter event waits for the
// dragged data; while data is awaited, further motion reports nothing.
DropController::Step DropController::motion(DropPosition position) {
    position_ = position;
    leave_pending_ = false;
    switch (state_) {
        case State::idle:
            state_ = State::awaiting_enter_data;
            return {.events = {}, .request_data = true};
        case State::hovering:
            return {.events = {DropEvent{DropEvent::Kind::over, {}, position_}}};
        case State::awaiting_enter_data:
        case State::awaiting_drop_data:
            return {};
    }
    return {};
}

DropController::Step DropController::leave() {
    // A leave during a drop is ignored because the toolkit reports one just before the drop
    // itself.
    if (state_ == State::idle || state_ == State::awaiting_drop_data) return {};
    leave_pending_ = true;
    return {.events = {}, .request_data = false, .settle_leave = true};
}

DropController::Step DropController::leave_settled() {
    if (!leave_pending_) return {};
    // Only a drag that already produced enter gets a leave event; one still awaiting its enter
    // data ends silently.
    const bool entered = state_ == State::hovering;
    reset();
    if (!entered) return {};
    return {.events = {DropEvent{DropEvent::Kind::leave, {}, position_}}};
}

// A drop is accepted from any state. Clearing leave_pending_ turns the leave_settled queued by the
// preceding leave into a no-op.
DropController::Step DropController::drop(DropPosition position) {
    position_ = position;
    leave_pending_ = false;
    state_ = State::awaiting_drop_data;
    return {.events = {}, .request_data = true};
}

DropController::Step DropController::data_received(std::string_view uri_list) {
    switch (state_) {
        case State::awaiting_enter_data:
            state_ = State::hovering;
            return {.events = {DropEvent{DropEvent::Kind::enter, paths_from_uri_list(uri_list),
                                         position_}}};
        case State::awaiting_drop_data: {
            // reset keeps position_, so the drop event still carries the drop position.
            reset();
            return {.events = {DropEvent{DropEvent::Kind::drop, paths_from_uri_list(uri_list),
                                         position_}}};
        }
        // Data that was not asked for, arriving while idle or hovering, produces no event.
        case State::idle:
        case State::hovering:
            return {};
    }
    return {};
}

}  // namespace veyrak::host
