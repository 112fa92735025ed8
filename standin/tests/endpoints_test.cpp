// Model endpoints over real HTTP against the fake model server: the write body's checks, the
// write-only key, the probe, and /models offering what the probe found.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "endpoint_table.hpp"
#include "fake_model_endpoint.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// The collection route. A single endpoint lives at "/<id>", with "/probe" and "/metrics" under it.
constexpr const char* kEndpoints = "/api/v1/admin/endpoints";

// A complete body the server accepts. Most rows change one field of it.
json valid_body() {
    return {{"name", "GPU 1"},
            {"base_url", "http://gpu-1.corp.internal:8000/v1"},
            {"enabled", true},
            {"weight", 1},
            {"request_overrides", json::object()}};
}

// Applies a JSON merge patch: listed keys replace the old ones, and a null value removes its key.
// For example, with(valid_body(), {{"weight", 0}}) keeps the other four fields. `body` is taken by
// value, so the caller's copy stays unchanged.
json with(json body, const json& changes) {
    body.merge_patch(changes);
    return body;
}

// Checks only that the detail names the field through loc ["body", field]. The message is not
// compared.
json refused(const std::string& field) {
    return {{"detail", {{{"loc", {"body", field}}}}}};
}

// A POST to the collection as the administrator, with null settings.
EndpointCase create(std::string name, const json& body, int status, json expected) {
    return {std::move(name), "POST",  kEndpoints, body.dump(),
            "admin",         nullptr, status,     std::move(expected)};
}

// Runs the write rows on a server with the seeded accounts.
class EndpointWrites : public EndpointTable {};

// Each row sends one request and checks its status and the subset of the answer.
TEST_P(EndpointWrites, CheckEveryFieldOfTheWriteBody) {
    run(GetParam());
}

// The valid row shows that a new endpoint has no probe results yet and reveals only api_key_set.
// Names and addresses are trimmed. Weight must be a number of at least 1, and 2.5 is fine. Only
// http/https addresses without credentials or a query are accepted. A key that is blank after
// trimming counts as none. An unknown id gives 404 on every per-endpoint route.
INSTANTIATE_TEST_SUITE_P(
    Table, EndpointWrites,
    ::testing::Values(
        create("valid", valid_body(), 201,
               {{"name", "GPU 1"},
                {"base_url", "http://gpu-1.corp.internal:8000/v1"},
                {"enabled", true},
                {"weight", 1},
                {"api_key_set", false},
                {"healthy", nullptr},
                {"last_checked_at", nullptr},
                {"last_error", nullptr},
                {"request_overrides", json::object()},
                {"models", json::array()}}),
        create("trimmed_with_overrides",
               with(valid_body(), {{"name", "  GPU 1 "},
                                   {"base_url", " http://gpu-1:8000/v1 "},
                                   {"weight", 2.5},
                                   {"enabled", false},
                                   {"request_overrides", {{"temperature", 0.7}}}}),
               201,
               {{"name", "GPU 1"},
                {"base_url", "http://gpu-1:8000/v1"},
                {"weight", 2.5},
                {"enabled", false},
                {"request_overrides", {{"temperature", 0.7}}}}),
        create("only_name_and_address",
               {{"name", "GPU 1"}, {"base_url", "https://gpu-1.corp.internal/v1"}}, 201,
               {{"enabled", true}, {"weight", 1}, {"request_overrides", json::object()}}),
        create("blank_key_is_no_key", with(valid_body(), {{"api_key", "   "}}), 201,
               {{"api_key_set", false}}),
        create("key", with(valid_body(), {{"api_key", " sk-local "}}), 201,
               {{"api_key_set", true}}),
        create("missing_name", {{"base_url", "http://gpu-1/v1"}}, 422, refused("name")),
        create("blank_name", with(valid_body(), {{"name", "  "}}), 422, refused("name")),
        create("missing_address", {{"name", "GPU 1"}}, 422, refused("base_url")),
        create("ftp_address", with(valid_body(), {{"base_url", "ftp://gpu-1/v1"}}), 422,
               refused("base_url")),
        create("address_with_credentials",
               with(valid_body(), {{"base_url", "http://u:p@gpu-1/v1"}}), 422, refused("base_url")),
        create("address_with_query", with(valid_body(), {{"base_url", "http://gpu-1/v1?x=1"}}), 422,
               refused("base_url")),
        create("address_as_number", with(valid_body(), {{"base_url", 8000}}), 422,
               refused("base_url")),
        create("weight_zero", with(valid_body(), {{"weight", 0}}), 422, refused("weight")),
        create("weight_below_one", with(valid_body(), {{"weight", 0.5}}), 422, refused("weight")),
        create("negative_weight", with(valid_body(), {{"weight", -3}}), 422, refused("weight")),
        create("weight_as_text", with(valid_body(), {{"weight", "2"}}), 422, refused("weight")),
        create("overrides_as_list", with(valid_body(), {{"request_overrides", {1, 2}}}), 422,
               refused("request_overrides")),
        create("overrides_as_text", with(valid_body(), {{"request_overrides", "{}"}}), 422,
               refused("request_overrides")),
        create("enabled_as_text", with(valid_body(), {{"enabled", "yes"}}), 422,
               refused("enabled")),
        create("key_as_number", with(valid_body(), {{"api_key", 42}}), 422, refused("api_key")),
        EndpointCase{"patch_unknown",
                     "PATCH",
                     std::string(kEndpoints) + "/nowhere",
                     valid_body().dump(),
                     "admin",
                     nullptr,
                     404,
                     {{"detail", "Endpoint not found"}}},
        EndpointCase{"delete_unknown",
                     "DELETE",
                     std::string(kEndpoints) + "/nowhere",
                     "",
                     "admin",
                     nullptr,
                     404,
                     {{"detail", "Endpoint not found"}}},
        EndpointCase{"probe_unknown",
                     "POST",
                     std::string(kEndpoints) + "/nowhere/probe",
                     "{}",
                     "admin",
                     nullptr,
                     404,
                     {{"detail", "Endpoint not found"}}},
        EndpointCase{"metrics_unknown",
                     "GET",
                     std::string(kEndpoints) + "/nowhere/metrics",
                     "",
                     "admin",
                     nullptr,
                     404,
                     {{"detail", "Endpoint not found"}}}),
    case_name);

// Tests that need several steps against one server.
class Endpoints : public EndpointTable {
  protected:
    // Calls caller_headers each time, so every request signs the administrator in again.
    Reply as_admin(const std::string& method, const std::string& path, const json& body = nullptr) {
        return server.send(method, path, body.is_null() ? "" : body.dump(),
                           caller_headers("admin"));
    }

    // EXPECT rather than ASSERT, so the test goes on. The callers read the id with value("id",
    // ""), which gives "" if creation failed.
    json add(const json& body) {
        const auto reply = as_admin("POST", kEndpoints, body);
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body;
    }

    // A probe takes an empty object as its body.
    Reply probe(const std::string& id) {
        return as_admin("POST", std::string(kEndpoints) + "/" + id + "/probe", json::object());
    }

    // Joins the raw bytes of every file in the data folder whose name starts with "standin.db", so
    // side files with that prefix are searched too.
    std::string database_bytes() {
        std::ostringstream bytes;
        for (const auto& file : std::filesystem::directory_iterator(server.data_folder())) {
            if (file.path().filename().string().starts_with("standin.db"))
                bytes << std::ifstream(file.path(), std::ios::binary).rdbuf();
        }
        return bytes.str();
    }
};

// Each step's PATCH builds on the state the previous steps left. After every step, the test checks
// api_key_set and that the key is not in the reply.
TEST_F(Endpoints, TheKeyIsWriteOnlyAndNeverStoredInTheClear) {
    const std::string key = "sk-fleet-key-7f3a9c";
    const auto created = add(with(valid_body(), {{"api_key", key}}));
    const auto id = created.value("id", "");
    const auto path = std::string(kEndpoints) + "/" + id;
    struct Step {
        std::string name;
        json patch;
        bool key_set;
    };
    // A PATCH without a key, or with a blank one, keeps the stored key. A new base_url at the same
    // scheme, host and port keeps it, but another origin drops it. new_key sets it again, and a
    // new origin sent together with a key keeps it.
    const Step steps[] = {
        {"without_a_key", {{"name", "GPU 1b"}}, true},
        {"blank_key", {{"api_key", "  "}}, true},
        {"same_origin", {{"base_url", "http://gpu-1.corp.internal:8000/openai/v1"}}, true},
        {"other_origin", {{"base_url", "http://gpu-9.corp.internal:8000/v1"}}, false},
        {"new_key", {{"api_key", key}}, true},
        {"other_origin_with_key", {{"base_url", "http://gpu-3/v1"}, {"api_key", key}}, true},
    };
    for (const auto& step : steps) {
        const auto reply = as_admin("PATCH", path, step.patch);
        ASSERT_EQ(reply.status, 200) << step.name << ": " << reply.text;
        EXPECT_EQ(reply.body["api_key_set"], step.key_set) << step.name;
        // The reply may report whether a key is set, but never the key itself.
        EXPECT_EQ(reply.text.find(key), std::string::npos) << step.name;
    }
    const auto listed = as_admin("GET", kEndpoints);
    // Listing must not show the key either.
    EXPECT_EQ(listed.text.find(key), std::string::npos);
    EXPECT_FALSE(listed.body["items"][0].contains("api_key"));
    // The key's text is not in the stored files' bytes, so it is not kept in the clear.
    EXPECT_EQ(database_bytes().find(key), std::string::npos);
    // True after a restart shows the key is kept across restarts in some form.
    server.restart();
    EXPECT_EQ(as_admin("GET", kEndpoints).body["items"][0]["api_key_set"], true);
}

// Lists in creation order. A PATCH applies the same weight rule as a POST. null in
// request_overrides reads back as null, and the name is unchanged.
TEST_F(Endpoints, CreateListEditAndDelete) {
    const auto first = add(valid_body());
    const auto second = add(with(valid_body(), {{"name", "GPU 2"}}));
    auto listed = as_admin("GET", kEndpoints).body["items"];
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0]["id"], first["id"]);
    EXPECT_EQ(listed[1]["name"], "GPU 2");
    const auto path = std::string(kEndpoints) + "/" + second.value("id", "");
    EXPECT_EQ(as_admin("PATCH", path, {{"weight", 0.2}}).status, 422);
    const auto edited = as_admin("PATCH", path, {{"weight", 4}, {"request_overrides", nullptr}});
    EXPECT_EQ(edited.body["weight"], 4);
    EXPECT_EQ(edited.body["request_overrides"], nullptr);
    EXPECT_EQ(edited.body["name"], "GPU 2");
    EXPECT_EQ(as_admin("DELETE", path).status, 204);
    // A second delete of the same id gives 404.
    EXPECT_EQ(as_admin("DELETE", path).status, 404);
    EXPECT_EQ(as_admin("GET", kEndpoints).body["items"].size(), 1u);
}

// One probe scenario: how the fake model server behaves, extra write fields, and the expected
// result.
struct ProbeCase {
    std::string name;
    FakeModelEndpoint::Options fake;
    json extra_fields;  // merged into the endpoint's write body
    bool reachable;
    std::string error_part;  // empty: the probe succeeds
    json models;             // expected entries (subset) on success
};

std::ostream& operator<<(std::ostream& out, const ProbeCase& row) {
    return out << row.name;
}

// Not built on EndpointTable, so there are no member accounts. caller_headers ignores its argument
// and always signs in the administrator.
class EndpointProbe : public ::testing::TestWithParam<ProbeCase> {
  protected:
    httplib::Headers caller_headers(const std::string&) {
        return TestServer::bearer(server.sign_in("admin", kAdminPassword));
    }

    TestServer server;
};

// Creates an endpoint pointing at the fake (or at an address where nothing is expected to answer)
// and probes it. It then compares the probe reply with what the listing stored.
TEST_P(EndpointProbe, FindsModelsTimingsAndToolModes) {
    const auto& row = GetParam();
    FakeModelEndpoint fake(row.fake);
    auto body = with(valid_body(), row.extra_fields);
    // The unreachable row uses a local port the test does not serve and expects "could not be
    // reached".
    body["base_url"] = row.reachable ? fake.base_url() : "http://127.0.0.1:9/v1";
    const auto headers = caller_headers("admin");
    const auto created = server.send_json("POST", kEndpoints, body, headers);
    ASSERT_EQ(created.status, 201) << created.text;
    const auto id = created.body.value("id", "");
    const auto probed = server.send_json("POST", std::string(kEndpoints) + "/" + id + "/probe",
                                         json::object(), headers);
    // Even a failed probe answers 200; the failure is reported in the body's "error".
    ASSERT_EQ(probed.status, 200) << probed.text;
    // The only endpoint, so the first item of the list.
    const auto stored = server.send("GET", kEndpoints, "", headers).body["items"][0];
    EXPECT_NE(stored["last_checked_at"], nullptr);
    // Failure: the stored last_error must equal the text the probe returned.
    if (!row.error_part.empty()) {
        ASSERT_TRUE(probed.body["error"].is_string()) << probed.text;
        EXPECT_NE(probed.body["error"].get<std::string>().find(row.error_part), std::string::npos)
            << probed.text;
        EXPECT_EQ(stored["healthy"], false);
        EXPECT_EQ(stored["last_error"], probed.body["error"]);
        return;
    }
    // Success: the probe reports timings and models, and the same models are stored.
    EXPECT_EQ(probed.body["error"], nullptr) << probed.text;
    EXPECT_TRUE(probed.body["ttft_ms"].is_number()) << probed.text;
    EXPECT_TRUE(probed.body["tokens_per_s"].is_number()) << probed.text;
    EXPECT_TRUE(json_contains(probed.body["models"], row.models)) << probed.text;
    EXPECT_EQ(stored["healthy"], true);
    EXPECT_EQ(stored["last_error"], nullptr);
    EXPECT_EQ(stored["models"], probed.body["models"]);
    // Reached only on success. Every request the fake recorded carries "Bearer <key>" when the
    // fake was given a key, and no authorization header otherwise.
    for (const auto& request : fake.requests()) {
        EXPECT_EQ(request.authorization,
                  row.fake.api_key ? "Bearer " + *row.fake.api_key : std::string())
            << request.path;
    }
}

// prompted_tools, whose fake is built with its third option false, expects "prompted" for each
// model. max_model_len is reported as context_length. An "image" input modality gives
// supports_vision true, while native_tools expects null. A wrong key brings back the fake's 401
// text, and an empty model list counts as a failed probe.
INSTANTIATE_TEST_SUITE_P(
    Table, EndpointProbe,
    ::testing::Values(
        ProbeCase{"native_tools",
                  {},
                  json::object(),
                  true,
                  "",
                  {{{"id", "fake-chat"}, {"tool_mode", "native"}, {"supports_vision", nullptr}}}},
        ProbeCase{"prompted_tools",
                  {json::array({{{"id", "small-1b"}},
                                {{"id", "vision-8b"},
                                 {"max_model_len", 8192},
                                 {"input_modalities", {"text", "image"}}}}),
                   std::nullopt, false},
                  json::object(),
                  true,
                  "",
                  {{{"id", "small-1b"}, {"tool_mode", "prompted"}},
                   {{"id", "vision-8b"},
                    {"tool_mode", "prompted"},
                    {"context_length", 8192},
                    {"supports_vision", true}}}},
        ProbeCase{"key_sent",
                  {json::array({{{"id", "fake-chat"}}}), "sk-probe", true},
                  {{"api_key", "sk-probe"}},
                  true,
                  "",
                  {{{"id", "fake-chat"}}}},
        ProbeCase{"key_refused",
                  {json::array({{{"id", "fake-chat"}}}), "sk-probe", true},
                  {{"api_key", "sk-wrong"}},
                  true,
                  "401: Invalid API key",
                  nullptr},
        ProbeCase{"no_models",
                  {json::array(), std::nullopt, true},
                  json::object(),
                  true,
                  "lists no models",
                  nullptr},
        ProbeCase{"unreachable", {}, json::object(), false, "could not be reached", nullptr}),
    [](const auto& info) { return info.param.name; });

// The member is granted both ids up front, so only endpoint state decides what is offered. "off"
// probes successfully but is disabled.
TEST_F(Endpoints, ModelsOfferProbedModelsOfEnabledEndpoints) {
    FakeModelEndpoint fake(
        fake_options(json::array({{{"id", "fake-chat"}}, {{"id", "veyrak-demo"}}})));
    const auto on = add(with(valid_body(), {{"base_url", fake.base_url()}}));
    const auto off = add(with(valid_body(), {{"base_url", fake.base_url()}, {"enabled", false}}));
    as_admin("PATCH", "/api/v1/admin/roles/member", {{"model_ids", {"veyrak-demo", "fake-chat"}}});
    const auto member = caller_headers("member");
    const auto before = server.send("GET", "/api/v1/models", "", member);
    // Before any probe, one model is offered, and it needs no endpoint.
    ASSERT_EQ(before.body["items"].size(), 1u) << before.text;
    ASSERT_EQ(probe(on.value("id", "")).body["error"], nullptr);
    ASSERT_EQ(probe(off.value("id", "")).body["error"], nullptr);
    const auto after = server.send("GET", "/api/v1/models", "", member);
    EXPECT_TRUE(json_contains(
        after.body, {{"items",
                      {{{"id", "veyrak-demo"}, {"healthy", true}},
                       {{"id", "fake-chat"}, {"healthy", true}, {"tool_mode", "native"}}}}}))
        << after.text;
    // Disabling "on" leaves fake-chat served only by the disabled "off", so it is no longer
    // offered, even though "off" probed successfully.
    as_admin("PATCH", std::string(kEndpoints) + "/" + on.value("id", ""), {{"enabled", false}});
    EXPECT_EQ(server.send("GET", "/api/v1/models", "", member).body["items"].size(), 1u);
}

// The model the default_model setting names is marked, and no other; a default that is not offered
// or not granted marks nothing.
TEST_F(Endpoints, ModelsMarkTheDefaultModel) {
    // Probes first so that fake-chat is offered at all.
    FakeModelEndpoint fake(fake_options(json::array({{{"id", "fake-chat"}}})));
    ASSERT_EQ(probe(add(with(valid_body(), {{"base_url", fake.base_url()}})).value("id", ""))
                  .body["error"],
              nullptr);
    const json both = {"veyrak-demo", "fake-chat"};
    struct Row {
        json setting;
        json granted;
        json marked;  // model id: is_default
    };
    // A null or empty setting marks nothing. An id that is not offered marks nothing. In the last
    // row fake-chat is not granted, so only veyrak-demo is listed, unmarked.
    const Row rows[] = {
        {nullptr, both, {{"veyrak-demo", false}, {"fake-chat", false}}},
        {"fake-chat", both, {{"veyrak-demo", false}, {"fake-chat", true}}},
        {"veyrak-demo", both, {{"veyrak-demo", true}, {"fake-chat", false}}},
        {"", both, {{"veyrak-demo", false}, {"fake-chat", false}}},
        {"retired-model", both, {{"veyrak-demo", false}, {"fake-chat", false}}},
        {"fake-chat", {"veyrak-demo"}, {{"veyrak-demo", false}}},
    };
    const auto member = caller_headers("member");
    // Rows run in order against the same server, and each row rewrites both the setting and the
    // grant.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.setting.dump() + " granted " + row.granted.dump());
        ASSERT_EQ(
            server.send_json("PATCH", "/api/v1/_test/settings", {{"default_model", row.setting}})
                .status,
            200);
        ASSERT_EQ(
            as_admin("PATCH", "/api/v1/admin/roles/member", {{"model_ids", row.granted}}).status,
            200);
        const auto models = server.send("GET", "/api/v1/models", "", member);
        // Maps each listed id to its is_default value. Whole-object equality also catches a model
        // being listed or missing when the row does not expect it.
        json marked = json::object();
        for (const auto& model : models.body.at("items"))
            marked[model.value("id", "")] = model.at("is_default");
        EXPECT_EQ(marked, row.marked) << models.text;
    }
}

}  // namespace
}  // namespace veyrak::standin::testing
