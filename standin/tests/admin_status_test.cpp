// The status report the Setup page reads, from the stored state, and the host and core figures of
// the system metrics.
#include <gtest/gtest.h>

#include "fake_model_endpoint.hpp"
#include "knowledge_seed.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// How an endpoint of the fleet is left before the report is read.
enum class Left { unchecked, healthy, failing, disabled_unchecked };

// One report check: the endpoints to create, in order, and how each is left; settings to write
// first, or null for none; and the part of the report that must match.
struct StatusCase {
    std::string name;
    std::vector<Left> fleet;
    json settings;
    json expected;  // a subset of the report
};

// Lets gtest print a failing row by its name.
std::ostream& operator<<(std::ostream& out, const StatusCase& row) {
    return out << row.name;
}

class StatusReport : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusReport, FollowsTheStoredState) {
    const auto& row = GetParam();
    TestServer server;
    // One fake model server listing two model ids; every reachable endpoint points at it.
    FakeModelEndpoint fake(
        fake_options(json::array({{{"id", "fake-chat"}}, {{"id", "fake-code"}}})));
    const auto admin = TestServer::bearer(server.sign_in("admin", kAdminPassword));
    for (const auto left : row.fleet) {
        // A failing endpoint gets a local address where the probe is expected to find no server. A
        // disabled one is created with enabled set to false.
        const bool reachable = left != Left::failing;
        const auto created =
            server.send_json("POST", "/api/v1/admin/endpoints",
                             {{"name", "node"},
                              {"base_url", reachable ? fake.base_url() : "http://127.0.0.1:9/v1"},
                              {"enabled", left != Left::disabled_unchecked}},
                             admin);
        ASSERT_EQ(created.status, 201);
        // Only healthy and failing endpoints are probed, and the probe's own answer is not
        // checked. Unchecked and disabled ones are never probed.
        if (left == Left::healthy || left == Left::failing) {
            server.send_json("POST",
                             "/api/v1/admin/endpoints/" + created.body.value("id", "") + "/probe",
                             json::object(), admin);
        }
    }
    // Settings go through the test-only route, which is sent with no caller headers.
    if (!row.settings.is_null()) {
        ASSERT_EQ(server.send_json("PATCH", "/api/v1/_test/settings", row.settings).status, 200);
    }
    const auto report = server.send("GET", "/api/v1/admin/status", "", admin);
    ASSERT_EQ(report.status, 200);
    // json_contains checks only the row's subset, so report fields the row does not list are free
    // to vary.
    EXPECT_TRUE(json_contains(report.body, row.expected))
        << report.text << "\nlacks " << row.expected.dump();
}

// Each row pins one rule of the endpoints state. It is blocked with no endpoints, with only
// never-probed ones and with only failing ones. It is warn when one of two fails and ok when all
// are healthy. A disabled, never-probed endpoint counts as unchecked without lowering ok. Two
// healthy endpoints on the same fake give a model total of 2. The single user is the
// administrator. The sandbox reads unavailable even with code execution on, and search enabled
// without an address is not configured.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusReport,
    ::testing::Values(
        StatusCase{
            "fresh_installation",
            {},
            nullptr,
            {{"endpoints", {{"state", "blocked"}, {"total", 0}, {"healthy", 0}, {"unchecked", 0}}},
             {"models", {{"total", 0}}},
             {"default_model_set", false},
             {"org", {{"users", 1}, {"departments", 0}}},
             {"web_search", {{"enabled", false}, {"configured", false}}},
             {"code_execution", {{"enabled", false}, {"sandbox", "unavailable"}}},
             {"database", {{"engine", "SQLite"}}},
             {"backups", {{"visible", false}}}}},
        StatusCase{"never_probed",
                   {Left::unchecked},
                   nullptr,
                   {{"endpoints",
                     {{"state", "blocked"}, {"total", 1}, {"healthy", 0}, {"unchecked", 1}}}}},
        StatusCase{
            "all_healthy",
            {Left::healthy, Left::healthy},
            nullptr,
            {{"endpoints", {{"state", "ok"}, {"total", 2}, {"healthy", 2}, {"unchecked", 0}}},
             {"models", {{"total", 2}}}}},
        StatusCase{
            "one_failing",
            {Left::healthy, Left::failing},
            nullptr,
            {{"endpoints", {{"state", "warn"}, {"total", 2}, {"healthy", 1}, {"unchecked", 0}}}}},
        StatusCase{"only_failing",
                   {Left::failing},
                   nullptr,
                   {{"endpoints", {{"state", "blocked"}, {"healthy", 0}, {"unchecked", 0}}}}},
        StatusCase{
            "disabled_one_not_counted_against",
            {Left::healthy, Left::disabled_unchecked},
            nullptr,
            {{"endpoints", {{"state", "ok"}, {"total", 2}, {"healthy", 1}, {"unchecked", 1}}}}},
        StatusCase{"settings",
                   {},
                   {{"default_model", "fake-chat"},
                    {"web_search_enabled", true},
                    {"web_search_url", "http://search.corp.internal:8080/search"},
                    {"code_execution_enabled", true}},
                   {{"default_model_set", true},
                    {"web_search", {{"enabled", true}, {"configured", true}}},
                    {"code_execution", {{"enabled", true}, {"sandbox", "unavailable"}}}}},
        StatusCase{"search_on_without_address",
                   {},
                   {{"web_search_enabled", true}, {"default_model", nullptr}},
                   {{"default_model_set", false},
                    {"web_search", {{"enabled", true}, {"configured", false}}}}}),
    [](const auto& info) { return info.param.name; });

// The Setup page warns on no bases or failed documents, so the counts must be the library's own: a
// project keeps its files in the same store and must not make an empty library look stocked.
TEST(StatusKnowledge, CountsTheLibraryOnly) {
    TestServer server;
    const auto admin = TestServer::bearer(server.sign_in("admin", kAdminPassword));
    // Re-reads only the knowledge part of the report on each call.
    const auto knowledge = [&] {
        return server.send("GET", "/api/v1/admin/status", "", admin).body["knowledge"];
    };
    EXPECT_EQ(knowledge(), json({{"kbs", 0}, {"documents_ready", 0}, {"documents_error", 0}}));

    // A project is made first; it must not be counted as a base.
    const auto project = server.send_json("POST", "/api/v1/projects", {{"name", "Plans"}}, admin);
    ASSERT_EQ(project.status, 201) << project.text;
    const auto policies = seed_base(server, "Policies", {});
    // An empty base still counts among the bases.
    seed_base(server, "Empty", {});
    // broken.pdf only starts like a PDF, so it is expected to end as the one failed document.
    ASSERT_EQ(upload_files(server, admin, policies,
                           {{"travel.md", "# Travel\nBook trains."},
                            {"leave.md", "# Leave\nAsk early."},
                            {"broken.pdf", "%PDF-1.4 not really"}})
                  .status,
              201);
    // Counts are read only after ingestion settles; before that, documents may be neither ready
    // nor failed yet.
    ASSERT_TRUE(ingestion_settled(server, admin));
    // Two bases, with the two Markdown files ready and the PDF in error.
    EXPECT_EQ(knowledge(), json({{"kbs", 2}, {"documents_ready", 2}, {"documents_error", 1}}));
}

TEST(SystemMetrics, CoreHostAndDatabaseFigures) {
    TestServer server;
    // Signed in after the clock moves on, since a session does not outlive a day.
    server.advance_clock(90'061'000);
    const auto admin = TestServer::bearer(server.sign_in("admin", kAdminPassword));
    // Both settings are tried on one server. The sandbox reads off when code execution is disabled
    // and unavailable when it is enabled.
    for (const bool code_execution : {false, true}) {
        ASSERT_EQ(server
                      .send_json("PATCH", "/api/v1/_test/settings",
                                 {{"code_execution_enabled", code_execution}})
                      .status,
                  200);
        const auto reply = server.send("GET", "/api/v1/admin/system/metrics", "", admin);
        ASSERT_EQ(reply.status, 200);
        const auto& body = reply.body;
        EXPECT_EQ(body["core"]["sandbox"], code_execution ? "unavailable" : "off");
        // 90,061,000 ms on the test clock is 90,061 s, or one day, one hour, one minute and one
        // second. Uptime therefore follows the server's test clock.
        EXPECT_EQ(body["core"]["uptime_s"], 90'061);
        EXPECT_TRUE(body["core"]["version"].is_string());
        EXPECT_TRUE(body["core"]["started_at"].is_string());
        // Host figures vary from machine to machine, so only their types and orderings are
        // checked.
        EXPECT_GT(body["host"]["cpu"]["cores"].get<int>(), 0);
        EXPECT_TRUE(body["host"]["cpu"]["percent"].is_number()) << reply.text;
        EXPECT_GE(body["host"]["memory"]["total_bytes"].get<double>(),
                  body["host"]["memory"]["used_bytes"].get<double>());
        EXPECT_GT(body["host"]["memory"]["process_rss_bytes"].get<double>(), 0);
        EXPECT_GE(body["host"]["disk"]["total_bytes"].get<double>(),
                  body["host"]["disk"]["free_bytes"].get<double>());
        // The disk figures are those of the server's data folder.
        EXPECT_EQ(body["host"]["disk"]["path"], server.data_folder().string());
        EXPECT_GT(body["database"]["size_bytes"].get<double>(), 0);
        EXPECT_EQ(body["database"]["engine"], "SQLite");
        // No endpoints were created in this test, so the list is empty.
        EXPECT_EQ(body["endpoints"], json::array());
    }
}

}  // namespace
}  // namespace veyrak::standin::testing
