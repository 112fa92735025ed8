// Turns on endpoint models through the fake model server: what is sent upstream, how the answer
// streams back, how failures and a client hanging up end it, how weights share the traffic, and
// the metrics the turns leave behind.
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "chat_stream_client.hpp"
#include "fake_model_endpoint.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

constexpr const char* kPassword = "member password 1";
// The id a default FakeModelEndpoint lists, so a plain fake serves this model.
constexpr const char* kModel = "fake-chat";

// Each test signs in a member and the admin, then builds its own fakes and registers them through
// the admin API.
class FleetChat : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(server.create_user({{"username", "member"}, {"password", kPassword}}).status,
                  201);
        member = server.sign_in("member", kPassword);
        admin = TestServer::bearer(server.sign_in("admin", kAdminPassword));
        // Members reach only the models their role grants.
        const auto granted = server.send_json(
            "PATCH", "/api/v1/admin/roles/member",
            {{"model_ids", {"veyrak-demo", kModel, "house-model", "fake-code"}}}, admin);
        ASSERT_EQ(granted.status, 200) << granted.text;
    }

    // Adds and probes an endpoint; returns its id.
    std::string add_endpoint(const FakeModelEndpoint& fake, const json& fields = json::object()) {
        // Names are numbered by the added counter, "Fake 1", "Fake 2", so endpoints in one test
        // stay distinct; merge_patch lets fields replace the name or add keys.
        json body = {{"name", "Fake " + std::to_string(++added)}, {"base_url", fake.base_url()}};
        body.merge_patch(fields);
        const auto created = server.send_json("POST", "/api/v1/admin/endpoints", body, admin);
        EXPECT_EQ(created.status, 201) << created.text;
        const auto id = created.body.value("id", "");
        // The tests count one streamed completion per endpoint for this probe and subtract it
        // later.
        const auto probed = server.send_json("POST", "/api/v1/admin/endpoints/" + id + "/probe",
                                             json::object(), admin);
        EXPECT_EQ(probed.body["error"], nullptr) << probed.text;
        return id;
    }

    // Each turn starts a fresh conversation as the member. When keep_reading is given, it sees the
    // text received so far; the hang-up test returns false from it to leave.
    ChatStream turn(const std::function<bool(const std::string&)>& keep_reading = nullptr,
                    const std::string& model = kModel) {
        const auto created = server.send_json("POST", "/api/v1/conversations", json::object(),
                                              TestServer::bearer(member));
        return stream_chat(server.port(), member,
                           {{"conversation_id", created.body.value("id", "")},
                            {"content", "What does the fleet say?"},
                            {"model", model}},
                           keep_reading);
    }

    // A wrong status is reported but the body is still returned, so the caller carries on.
    json admin_get(const std::string& path) {
        const auto reply = server.send("GET", "/api/v1" + path, "", admin);
        EXPECT_EQ(reply.status, 200) << reply.text;
        return reply.body;
    }

    TestServer server;
    std::string member;
    httplib::Headers admin;
    int added = 0;
};

// The fake pauses 30ms between the two text pieces. finish and done add no events of their own, so
// usage lands at index 4, just before message_end.
TEST_F(FleetChat, AnswerStreamsThroughInOrderWithUsageAndTheEndpointName) {
    FakeModelEndpoint fake;
    add_endpoint(fake, {{"name", "Rack 4"}});
    fake.script({200,
                 "",
                 {reasoning_step("Let me see. "), text_step("The fleet "), pause_step(30ms),
                  text_step("answers."), finish_step(), usage_step(21, 4), done_step()}});
    const auto stream = turn();
    ASSERT_EQ(stream.status, 200);
    const auto events = stream.events();
    std::vector<std::string> every_type;
    for (const auto& event : events) every_type.push_back(event.type);
    // Each upstream delta arrives as a delta of its own, the pause between them kept.
    EXPECT_EQ(every_type,
              (std::vector<std::string>{"message_start", "reasoning_delta", "text_delta",
                                        "text_delta", "usage", "message_end"}));
    EXPECT_EQ(events[0].data["model"], kModel);
    EXPECT_EQ(events[0].data["endpoint_name"], "Rack 4");
    EXPECT_EQ(stream.answer_text(), "The fleet answers.");
    const auto& usage = events[4].data;
    EXPECT_EQ(usage["prompt_tokens"], 21);
    EXPECT_EQ(usage["completion_tokens"], 4);
    EXPECT_EQ(usage["endpoint_name"], "Rack 4");
    EXPECT_TRUE(usage["ttft_ms"].is_number());
    EXPECT_TRUE(usage["tokens_per_s"].is_number());
}

// The fake demands "sk-upstream" and lists kModel under the alias "house-model". The overrides try
// to set stream false and the model to "hijacked", yet the request must keep stream true and the
// alias the user picked. Temperature and chat_template_kwargs pass through.
TEST_F(FleetChat, OverridesInstructionsCapAndKeyArriveAndNoToolsAreSent) {
    FakeModelEndpoint fake(
        {json::array({{{"id", kModel}, {"aliases", {"house-model"}}}}), "sk-upstream", true});
    add_endpoint(fake, {{"api_key", "sk-upstream"},
                        {"request_overrides",
                         {{"temperature", 0.2},
                          {"chat_template_kwargs", {{"enable_thinking", false}}},
                          {"stream", false},
                          {"model", "hijacked"}}}});
    ASSERT_EQ(server
                  .send_json("PATCH", "/api/v1/_test/settings",
                             {{"global_instructions", "Cite the page."}, {"max_tokens", 256}})
                  .status,
              200);
    const auto stream = turn(nullptr, "house-model");
    ASSERT_EQ(stream.event_types().back(), "message_end") << stream.text;
    const auto sent = fake.completions();
    ASSERT_EQ(sent.size(), 2u);  // the probe's timed answer, then the turn
    const auto& request = sent.back();
    EXPECT_EQ(request.authorization, "Bearer sk-upstream");
    EXPECT_EQ(request.body["model"], "house-model");
    EXPECT_EQ(request.body["stream"], true);
    EXPECT_EQ(request.body["temperature"], 0.2);
    EXPECT_EQ(request.body["chat_template_kwargs"]["enable_thinking"], false);
    EXPECT_EQ(request.body["max_tokens"], 256);
    // The fake serves tools natively, yet the request carries none.
    EXPECT_FALSE(request.body.contains("tools"));
    const auto& messages = request.body["messages"];
    ASSERT_EQ(messages.size(), 2u) << messages.dump();
    EXPECT_EQ(messages[0], json({{"role", "system"}, {"content", "Cite the page."}}));
    EXPECT_EQ(messages[1], json({{"role", "user"}, {"content", "What does the fleet say?"}}));
}

// The project text comes first, then a blank line, then the installation text; an empty side drops
// out with no separator.
TEST_F(FleetChat, ProjectInstructionsComeFirstInTheSystemText) {
    FakeModelEndpoint fake;
    add_endpoint(fake);
    const auto as_member = TestServer::bearer(member);
    struct Row {
        const char* project;
        const char* installation;
        const char* expected;
    };
    const Row rows[] = {
        {"Use the files.", "Cite the page.", "Use the files.\n\nCite the page."},
        {"", "Cite the page.", "Cite the page."},
        {"Use the files.", "", "Use the files."},
    };
    // Every row makes its own project and conversation and rewrites the settings, so rows don't
    // leak into each other; the last completion the fake received belongs to this row.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.expected);
        const auto project =
            server.send_json("POST", "/api/v1/projects", {{"name", "Fleet"}}, as_member);
        ASSERT_EQ(project.status, 201) << project.text;
        const auto id = project.body["id"].get<std::string>();
        ASSERT_EQ(server
                      .send_json("PATCH", "/api/v1/projects/" + id, {{"instructions", row.project}},
                                 as_member)
                      .status,
                  200);
        ASSERT_EQ(server
                      .send_json("PATCH", "/api/v1/_test/settings",
                                 {{"global_instructions", row.installation}})
                      .status,
                  200);
        const auto created =
            server.send_json("POST", "/api/v1/conversations", {{"project_id", id}}, as_member);
        const auto stream = stream_chat(server.port(), member,
                                        {{"conversation_id", created.body.value("id", "")},
                                         {"content", "What does the fleet say?"},
                                         {"model", kModel}});
        ASSERT_EQ(stream.event_types().back(), "message_end") << stream.text;
        const auto messages = fake.completions().back().body["messages"];
        EXPECT_EQ(messages[0], json({{"role", "system"}, {"content", row.expected}}));
    }
}

// One failure row: its test name, the answer the fake plays, the expected error code and a piece
// of the expected message.
struct FailureCase {
    std::string name;
    FakeAnswer answer;
    std::string code;
    std::string message_part;
};

// Lets gtest print a row by its name instead of its bytes.
std::ostream& operator<<(std::ostream& out, const FailureCase& row) {
    return out << row.name;
}

class FleetFailure : public FleetChat, public ::testing::WithParamInterface<FailureCase> {};

// Besides the single closing error, the endpoint must keep that message as last_error and count
// one error, with nothing left in flight.
TEST_P(FleetFailure, EndsInExactlyOneErrorEvent) {
    const auto& row = GetParam();
    FakeModelEndpoint fake;
    const auto id = add_endpoint(fake);
    fake.script(row.answer);
    const auto stream = turn();
    const auto types = stream.event_types();
    EXPECT_EQ(std::count(types.begin(), types.end(), "error"), 1) << stream.text;
    EXPECT_EQ(types.back(), "error") << stream.text;
    EXPECT_EQ(std::count(types.begin(), types.end(), "message_end"), 0);
    const auto error = stream.events().back().data;
    EXPECT_EQ(error["code"], row.code);
    EXPECT_NE(error.value("message", "").find(row.message_part), std::string::npos) << error.dump();
    const auto endpoints = admin_get("/admin/endpoints")["items"];
    EXPECT_EQ(endpoints[0]["last_error"], error["message"]);
    const auto metrics = admin_get("/admin/endpoints/" + id + "/metrics");
    EXPECT_EQ(metrics["errors_total"], 1);
    EXPECT_EQ(metrics["in_flight"], 0);
}

// Error statuses, with or without a body, and an error chunk sent mid-stream all give
// upstream_error. A cut, before or after text, gives upstream_cut. So does a stream that ends with
// no finish chunk or done marker, even though the fake still ends its body cleanly.
INSTANTIATE_TEST_SUITE_P(
    Table, FleetFailure,
    ::testing::Values(
        FailureCase{"error_status",
                    {500, R"({"error":{"message":"CUDA out of memory"}})", {}},
                    "upstream_error",
                    "answered 500: CUDA out of memory"},
        FailureCase{"error_status_without_a_body", {503, "", {}}, "upstream_error", "answered 503"},
        FailureCase{"error_chunk",
                    {200, "", {text_step("Half "), {R"({"error":{"message":"overloaded"}})"}}},
                    "upstream_error",
                    "overloaded"},
        FailureCase{"cut_after_text",
                    {200, "", {text_step("Half "), cut_step()}},
                    "upstream_cut",
                    "closed the connection"},
        FailureCase{"cut_before_anything",
                    {200, "", {cut_step()}},
                    "upstream_cut",
                    "closed the connection"},
        FailureCase{"ended_without_finishing",
                    {200, "", {text_step("Half ")}},
                    "upstream_cut",
                    "closed the connection"}),
    [](const auto& info) { return info.param.name; });

// The base URL is changed after the probe, so only the turn meets the unreachable address:
// message_start, then one error coded model_unavailable rather than upstream_error.
TEST_F(FleetChat, AnUnreachableEndpointEndsInOneError) {
    FakeModelEndpoint fake;
    const auto id = add_endpoint(fake);
    ASSERT_EQ(server
                  .send_json("PATCH", "/api/v1/admin/endpoints/" + id,
                             {{"base_url", "http://127.0.0.1:9/v1"}}, admin)
                  .status,
              200);
    const auto stream = turn();
    EXPECT_EQ(stream.event_types(), (std::vector<std::string>{"message_start", "error"}));
    EXPECT_EQ(stream.events().back().data["code"], "model_unavailable");
}

// The client leaves once a text_delta has arrived and notes the time. The fake is then inside a
// 10s pause, which it polls every 10ms, so it must notice the hang-up within a second.
TEST_F(FleetChat, AClientHangingUpCancelsTheUpstreamRequestWithinASecond) {
    FakeModelEndpoint fake;
    add_endpoint(fake);
    fake.script({200, "", {text_step("Slow "), pause_step(10s), text_step("never sent")}});
    std::chrono::steady_clock::time_point hung_up;
    const auto stream = turn([&hung_up](const std::string& received) {
        if (received.find("text_delta") == std::string::npos) return true;
        hung_up = std::chrono::steady_clock::now();
        return false;
    });
    ASSERT_NE(stream.text.find("Slow"), std::string::npos) << stream.text;
    const auto deadline = hung_up + 1s;
    // Polls until the deadline instead of sleeping a fixed second, so the test ends as soon as the
    // hang-up is seen.
    while (!fake.hang_up_seen() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(fake.hang_up_seen()) << "the fake still streams a second after the client left";
    EXPECT_LT(*fake.hang_up_seen() - hung_up, 1s);
}

// Forty turns share weights 1 and 3. The heavy endpoint must get more of them than the light one,
// and both must get some. The disabled endpoint, despite weight 50, sees only its probe.
TEST_F(FleetChat, WeightsShareTheTrafficAndDisabledEndpointsGetNone) {
    FakeModelEndpoint light;
    FakeModelEndpoint heavy;
    FakeModelEndpoint disabled;
    add_endpoint(light, {{"weight", 1}});
    add_endpoint(heavy, {{"weight", 3}});
    add_endpoint(disabled, {{"weight", 50}, {"enabled", false}});
    constexpr int kTurns = 40;
    for (int index = 0; index < kTurns; ++index)
        ASSERT_EQ(turn().event_types().back(), "message_end");
    // The probe sent one streamed completion to each.
    const auto light_turns = light.completions().size() - 1;
    const auto heavy_turns = heavy.completions().size() - 1;
    EXPECT_EQ(light_turns + heavy_turns, static_cast<size_t>(kTurns));
    EXPECT_EQ(disabled.completions().size(), 1u);
    EXPECT_GT(light_turns, 0u);
    EXPECT_GT(heavy_turns, light_turns);
}

TEST_F(FleetChat, MetricsCountTheWindowPerEndpointAndModel) {
    FakeModelEndpoint fake(fake_options(json::array({{{"id", kModel}}, {{"id", "fake-code"}}})));
    const auto id = add_endpoint(fake, {{"name", "Rack 1"}});
    // The queue answers turns one to three: two successes, then a 500 with an empty object body.
    // The fourth turn, on fake-code, falls back to the default answer.
    fake.script(default_fake_answer());
    fake.script(default_fake_answer());
    fake.script({500, "{}", {}});
    turn();
    turn();
    turn();
    turn(nullptr, "fake-code");
    // Four turns and one error; per model, kModel took three turns including the failed one and
    // fake-code one. The probe is not counted among the requests.
    const auto metrics = admin_get("/admin/endpoints/" + id + "/metrics");
    EXPECT_TRUE(json_contains(
        metrics,
        {{"window_minutes", 15}, {"in_flight", 0}, {"requests_total", 4}, {"errors_total", 1}}))
        << metrics.dump();
    EXPECT_TRUE(metrics["ttft_ms"]["p50"].is_number());
    EXPECT_TRUE(metrics["tokens_per_s"]["avg"].is_number());
    EXPECT_TRUE(
        json_contains(metrics["per_model"], {{kModel, {{"requests_total", 3}, {"errors_total", 1}}},
                                             {"fake-code", {{"requests_total", 1}}}}))
        << metrics.dump();

    const auto overview = admin_get("/admin/metrics/overview");
    EXPECT_TRUE(json_contains(overview, {{"requests_total", 4},
                                         {"errors_total", 1},
                                         {"in_flight", 0},
                                         {"window_minutes", 15},
                                         {"active_users_24h", 2}}))
        << overview.dump();

    const auto system = admin_get("/admin/system/metrics");
    ASSERT_EQ(system["endpoints"].size(), 1u);
    EXPECT_TRUE(
        json_contains(system["endpoints"][0], {{"id", id},
                                               {"name", "Rack 1"},
                                               {"healthy", true},
                                               {"engine", nullptr},
                                               {"requests", {{"total", 4}, {"errors", 1}}}}))
        << system.dump();
    EXPECT_TRUE(system["endpoints"][0]["ttft_ms"]["p95"].is_number());

    // 16 minutes in milliseconds moves past the 15-minute window. All four turns drop out: zero
    // requests, no per-model entries and a null p50.
    server.advance_clock(16 * 60 * 1000);
    const auto later = admin_get("/admin/endpoints/" + id + "/metrics");
    EXPECT_EQ(later["requests_total"], 0);
    EXPECT_EQ(later["per_model"], json::object());
    EXPECT_EQ(later["ttft_ms"]["p50"], nullptr);
}

}  // namespace
}  // namespace veyrak::standin::testing
