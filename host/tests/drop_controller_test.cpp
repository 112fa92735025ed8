// File drag sequences as the toolkit reports them, and the page events they must produce.
#include "core/services/drop_controller.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using veyrak::host::DropController;
using veyrak::host::DropEvent;
using veyrak::host::DropPosition;

// Builds one comparable line per event: the payload's "type" string, then each path, then " @x,y".
// For example, a drop of "/a" at (3,4) gives "drop /a @3,4", and a leave with no paths at (7,8)
// gives "leave @7,8".
std::string describe(const DropEvent& event) {
    std::ostringstream text;
    text << veyrak::host::drop_event_payload(event).at("type").get<std::string>();
    for (const auto& path : event.paths) text << ' ' << path;
    text << " @" << event.position.x << ',' << event.position.y;
    return text.str();
}

// Feeds toolkit signals written as "motion X Y", "leave", "drop X Y" and "data URI-LIST", settling
// a requested leave after the signal the way the platform does when the toolkit is idle again,
// unless the next line is a drop (the toolkit reports the leave and the drop in one go).
std::vector<std::string> run(const std::vector<std::string>& signals) {
    // A fresh controller for each run, so table rows share no drag state.
    DropController controller;
    std::vector<std::string> events;
    // Sticky once any step asks for settle_leave, and cleared only when the harness settles it.
    bool settle_pending = false;
    // Appends events in the order the controller returns them, and ORs in each step's settle
    // request.
    auto collect = [&](const DropController::Step& step) {
        for (const auto& event : step.events) events.push_back(describe(event));
        settle_pending = settle_pending || step.settle_leave;
    };
    for (std::size_t i = 0; i < signals.size(); ++i) {
        std::istringstream line(signals[i]);
        std::string verb;
        // Only the first word selects the call; a line with an unknown verb feeds nothing but
        // still reaches the settle check below.
        line >> verb;
        double x = 0;
        double y = 0;
        // If the coordinates do not parse, the extraction fails and the motion is skipped rather
        // than fed as (0,0).
        if (verb == "motion" && line >> x >> y) collect(controller.motion({x, y}));
        if (verb == "leave") collect(controller.leave());
        if (verb == "drop" && line >> x >> y) collect(controller.drop({x, y}));
        if (verb == "data") {
            // Drops the five characters "data " and passes the rest untouched, including "\r\n"
            // separators and trailing newlines.
            std::string uris = signals[i].substr(5);
            collect(controller.data_received(uris));
        }
        // Looks one line ahead: in enter_over_drop, the "leave" is followed by "drop 12 22", so
        // settling waits and leave_settled runs only after the drop has been fed.
        const bool drop_follows = i + 1 < signals.size() && signals[i + 1].starts_with("drop");
        // Cleared before the call, so a settle request raised by leave_settled itself waits for
        // the next line.
        if (settle_pending && !drop_follows) {
            settle_pending = false;
            collect(controller.leave_settled());
        }
    }
    return events;
}

// The name becomes the gtest parameter name through the generator lambda, so it must be a unique
// identifier.
struct SequenceCase {
    const char* name;
    std::vector<std::string> signals;
    std::vector<std::string> events;
};

class DropSequences : public ::testing::TestWithParam<SequenceCase> {};

// The whole vector is compared, so a missing, extra or reordered event fails the row.
TEST_P(DropSequences, ProduceThePageEvents) {
    EXPECT_EQ(run(GetParam().signals), GetParam().events);
}

// only_links_dragged shows that a list with no file paths still yields enter and drop, with empty
// path lists.
INSTANTIATE_TEST_SUITE_P(
    Table, DropSequences,
    ::testing::Values(
        SequenceCase{"enter_over_drop",
                     {"motion 10 20", "data file:///home/u/a.txt", "motion 11 21", "motion 12 22",
                      "leave", "drop 12 22", "data file:///home/u/a.txt"},
                     {"enter /home/u/a.txt @10,20", "over @11,21", "over @12,22",
                      "drop /home/u/a.txt @12,22"}},
        SequenceCase{"enter_then_leave",
                     {"motion 5 6", "data file:///a", "motion 7 8", "leave"},
                     {"enter /a @5,6", "over @7,8", "leave @7,8"}},
        SequenceCase{
            "leave_before_data_says_nothing", {"motion 5 6", "leave", "data file:///a"}, {}},
        SequenceCase{
            "drop_without_enter", {"drop 3 4", "data file:///b%20c.pdf"}, {"drop /b c.pdf @3,4"}},
        SequenceCase{"second_drag_does_not_reuse_old_paths",
                     {"motion 1 1", "data file:///old", "leave", "motion 2 2", "data file:///new",
                      "leave", "drop 2 2", "data file:///new"},
                     {"enter /old @1,1", "leave @1,1", "enter /new @2,2", "drop /new @2,2"}},
        SequenceCase{"several_files",
                     {"motion 0 0", "data file:///a\r\nfile:///b\r\n", "leave", "drop 0 0",
                      "data file:///a\r\nfile:///b\r\n"},
                     {"enter /a /b @0,0", "drop /a /b @0,0"}},
        SequenceCase{"unasked_data_is_ignored", {"data file:///a", "leave"}, {}},
        SequenceCase{"only_links_dragged",
                     {"motion 1 2", "data https://example.com/", "leave", "drop 1 2",
                      "data https://example.com/"},
                     {"enter @1,2", "drop @1,2"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected paths are already percent-decoded; an empty vector means every entry was discarded.
struct UriListCase {
    const char* name;
    std::string uri_list;
    std::vector<std::string> paths;
};

class UriLists : public ::testing::TestWithParam<UriListCase> {};

// Each bad entry is dropped on its own: in mixed, the https line is skipped and both file paths
// are kept.
TEST_P(UriLists, KeepOnlyLocalFilePaths) {
    EXPECT_EQ(veyrak::host::paths_from_uri_list(GetParam().uri_list), GetParam().paths);
}

// A bad escape, an encoded NUL or a foreign host drops that entry rather than failing the whole
// list.
INSTANTIATE_TEST_SUITE_P(
    Table, UriLists,
    ::testing::Values(
        UriListCase{"plain", "file:///home/u/a.txt\r\n", {"/home/u/a.txt"}},
        UriListCase{"escaped_space", "file:///home/u/my%20file.txt", {"/home/u/my file.txt"}},
        UriListCase{"escaped_utf8", "file:///tmp/%D1%84%D0%B0%D0%B9%D0%BB", {"/tmp/файл"}},
        UriListCase{"localhost_host", "file://localhost/etc/x", {"/etc/x"}},
        UriListCase{"upper_case_scheme", "FILE:///a", {"/a"}},
        UriListCase{"other_host", "file://server/share/x", {}},
        UriListCase{"not_a_file", "https://example.com/a\nsmb://server/x", {}},
        UriListCase{"comment_and_blank", "# copied\r\n\r\nfile:///a\n", {"/a"}},
        UriListCase{"encoded_nul", "file:///a%00b", {}},
        UriListCase{"broken_escape", "file:///a%2", {}}, UriListCase{"bad_hex", "file:///a%zz", {}},
        UriListCase{"relative", "file:a.txt", {}},
        UriListCase{"mixed", "file:///a\r\nhttps://x/\r\nfile:///b", {"/a", "/b"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Kind::drop appears as the "drop" type, and the position's two numbers pass through unchanged.
TEST(DropEventPayload, CarriesTypePathsAndLogicalPosition) {
    const DropEvent event{DropEvent::Kind::drop, {"/home/u/a.txt"}, DropPosition{12.5, 40}};
    EXPECT_EQ(veyrak::host::drop_event_payload(event),
              nlohmann::json::parse(
                  R"({"type":"drop","paths":["/home/u/a.txt"],"position":{"x":12.5,"y":40}})"));
}

}  // namespace
