// The grant as a table of window label × command, with labels that only look granted.
#include "core/bridge/grant.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using veyrak::host::is_granted;

struct GrantCase {
    std::string label;
    std::string command;
    bool granted;
};

class Grant : public ::testing::TestWithParam<GrantCase> {};

TEST_P(Grant, FollowsTheLabelAndTheCommandList) {
    EXPECT_EQ(is_granted(GetParam().label, GetParam().command), GetParam().granted)
        << "label '" << GetParam().label << "', command " << GetParam().command;
}

// One command per service, the program's own commands, and commands outside the grant.
const char* const kGrantedCommands[] = {
    "diag_mode",     "diag_report",          "store_set",     "dialog_save",
    "fs_read_file",  "clipboard_read_image", "image_rgba",    "opener_open_url",
    "window_create", "webview_list",         "event_emit_to",
};
// Rows with an empty name and a different letter case check that matching is exact.
const char* const kUngrantedCommands[] = {"clipboard_write_text", "shell_execute", "", "DIAG_MODE"};

// 3 granted labels × (11 + 4) commands gives 45 rows, and 8 near-miss labels × 11 granted commands
// gives 88 more, 133 rows in all.
std::vector<GrantCase> cases() {
    std::vector<GrantCase> rows;
    for (const char* label : {"main", "viewer-1", "viewer-x y"}) {
        for (const char* command : kGrantedCommands) rows.push_back({label, command, true});
        for (const char* command : kUngrantedCommands) rows.push_back({label, command, false});
    }
    // "viewer-x y" is granted, so any suffix after the dash counts, even one with a space. A bare
    // "viewer-", a missing dash, padding or a change of case does not.
    for (const char* label :
         {"viewer-", "viewerx", "Main", "", "main ", " main", "other", "VIEWER-1"}) {
        for (const char* command : kGrantedCommands) rows.push_back({label, command, false});
    }
    return rows;
}

// With no name generator the rows are numbered, so the streamed label and command identify a
// failure.
INSTANTIATE_TEST_SUITE_P(Table, Grant, ::testing::ValuesIn(cases()));

}  // namespace
