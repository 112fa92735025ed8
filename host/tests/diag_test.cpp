// The diagnostics mode is an exact match on the variable; the report line is compact JSON with
// members sorted at every depth, on one line.
#include "core/services/diag.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/run_command.hpp"

namespace {

using namespace veyrak::host;
using veyrak::host::testing::run_command;

struct ModeCase {
    // nullopt stands for the variable being unset, which is different from set but empty.
    std::optional<std::string> variable;
    std::string mode;
};

class Mode : public ::testing::TestWithParam<ModeCase> {};

TEST_P(Mode, ComparesExactly) {
    EXPECT_EQ(diag_mode(GetParam().variable), GetParam().mode);
}

// Only "scroll" and "idle" are modes of their own, and "true" and "1" also mean idle. Any other
// value gives the empty mode, whether it differs in case or whitespace, is "0" or "yes", is empty,
// unset or invalid UTF-8.
INSTANTIATE_TEST_SUITE_P(Table, Mode,
                         ::testing::Values(ModeCase{"scroll", "scroll"}, ModeCase{"idle", "idle"},
                                           ModeCase{"true", "idle"}, ModeCase{"1", "idle"},
                                           ModeCase{std::nullopt, ""}, ModeCase{"", ""},
                                           ModeCase{"Scroll", ""}, ModeCase{" idle", ""},
                                           ModeCase{"idle ", ""}, ModeCase{"IDLE", ""},
                                           ModeCase{"TRUE", ""}, ModeCase{"0", ""},
                                           ModeCase{"yes", ""}, ModeCase{"\xff\xfe", ""}));

TEST(DiagReportLine, MembersInNameOrderAtEveryDepth) {
    // Members are listed out of name order on purpose, and numbers such as 16.9 and the integer 0
    // must come out exactly as written.
    const Json stats{{"p95_ms", 16.9}, {"median_ms", 16.67}, {"long_frames", 0},
                     {"frames", 180},  {"fps", 60.01},       {"elapsed_ms", 2999.5}};
    const Json report{{"mode", "idle"},        {"idle", stats},
                      {"scroll", nullptr},     {"device_pixel_ratio", 1},
                      {"screen", "1920x1080"}, {"screen_pos", "320,140"},
                      {"inner", "1280x800"},   {"user_agent", "Agent/1.0"}};
    EXPECT_EQ(diag_report_line(report),
              "DIAG {\"device_pixel_ratio\":1,\"idle\":{\"elapsed_ms\":2999.5,\"fps\":60.01,"
              "\"frames\":180,\"long_frames\":0,\"median_ms\":16.67,\"p95_ms\":16.9},"
              "\"inner\":\"1280x800\",\"mode\":\"idle\",\"screen\":\"1920x1080\","
              "\"screen_pos\":\"320,140\",\"scroll\":null,\"user_agent\":\"Agent/1.0\"}\n");
}

TEST(DiagReportLine, StaysOneLineAndSortsInsideArrays) {
    // The newline inside the value must come out escaped as \n so the line's only raw newline is
    // its end, while U+2028 passes through unescaped. The object inside the array is sorted too,
    // but the array's own order is kept.
    const Json report{{"b", Json::array({Json{{"y", 1}, {"x", "line\nbreak"}}})}, {"a", "\u2028"}};
    const auto line = diag_report_line(report);
    EXPECT_EQ(line, "DIAG {\"a\":\"\u2028\",\"b\":[{\"x\":\"line\\nbreak\",\"y\":1}]}\n");
    EXPECT_EQ(line.find('\n'), line.size() - 1);
}

TEST(DiagReportLine, AnyJsonValueIsAReport) {
    // A report is "DIAG ", the compact value and a newline, even when the value is not an object.
    EXPECT_EQ(diag_report_line(Json("text")), "DIAG \"text\"\n");
    EXPECT_EQ(diag_report_line(Json()), "DIAG null\n");
}

TEST(DiagCommands, ModeAndReportThroughTheBridge) {
    std::vector<std::string> lines;
    CommandRegistry commands;
    // Mode "scroll" is fixed at registration, and every report line goes into the vector instead
    // of to standard error.
    register_diag_commands(commands, "scroll",
                           [&](std::string_view line) { lines.emplace_back(line); });

    EXPECT_EQ(run_command(commands, "main", "diag_mode").json(), "scroll");
    const auto reported =
        run_command(commands, "viewer-2", "diag_report", {{"report", {{"b", 1}, {"a", 2}}}});
    ASSERT_TRUE(reported.ok());
    EXPECT_TRUE(reported.json().is_null());
    EXPECT_EQ(lines, std::vector<std::string>{"DIAG {\"a\":2,\"b\":1}\n"});

    const auto missing = run_command(commands, "main", "diag_report", Json::object());
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().kind, FailureKind::bad_arguments);
    // A missing report fails before anything is written, so only the earlier line remains.
    EXPECT_EQ(missing.error().message, "missing argument `report`");
    EXPECT_EQ(lines.size(), 1u);
}

TEST(DiagCommands, NullReportIsStillAReport) {
    std::vector<std::string> lines;
    CommandRegistry commands;
    register_diag_commands(commands, std::nullopt,
                           [&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(run_command(commands, "main", "diag_mode").json(), "");
    // A present null is a report and writes "DIAG null"; only a missing member is refused.
    EXPECT_TRUE(run_command(commands, "main", "diag_report", {{"report", nullptr}}).ok());
    EXPECT_EQ(lines, std::vector<std::string>{"DIAG null\n"});
}

}  // namespace
