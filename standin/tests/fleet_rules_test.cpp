// The fleet's rules that need no server: which base addresses are usable, how streamed chunks read
// whatever their cut, which endpoint a draw picks, percentiles, and when a stored key is dropped.
#include <gtest/gtest.h>

#include "fleet/endpoint_changes.hpp"
#include "fleet/endpoint_choice.hpp"
#include "fleet/endpoint_probe.hpp"
#include "fleet/fleet_metrics.hpp"
#include "fleet/upstream_address.hpp"
#include "fleet/upstream_events.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

TEST(UpstreamAddress, SplitsUsableAddressesAndRefusesTheRest) {
    struct Row {
        std::string base_url;
        std::optional<std::pair<std::string, std::string>> parts;  // origin, path prefix
    };
    const Row table[] = {
        {"http://127.0.0.1:8000/v1", std::pair{"http://127.0.0.1:8000", "/v1"}},
        {"HTTPS://GPU-1.Corp.Internal/v1/", std::pair{"https://gpu-1.corp.internal", "/v1"}},
        {"http://[::1]:9000/openai/v1//", std::pair{"http://[::1]:9000", "/openai/v1"}},
        {"http://llm.corp.internal", std::pair{"http://llm.corp.internal", ""}},
        {"ftp://llm.corp.internal/v1", std::nullopt},
        {"llm.corp.internal/v1", std::nullopt},
        {"http://", std::nullopt},
        {"http://user:secret@llm.corp.internal/v1", std::nullopt},
        {"http://llm.corp.internal/v1?key=1", std::nullopt},
        {"http://llm.corp.internal/v1#models", std::nullopt},
        {"http://llm.corp.internal/v 1", std::nullopt},
        {"http://llm.corp.internal/v1\r\nHost: evil", std::nullopt},
        {"http://llm.corp.internal:0/v1", std::nullopt},
        {"http://llm.corp.internal:99999/v1", std::nullopt},
        {"http://llm.corp.internal:80a/v1", std::nullopt},
        {"http://[::1/v1", std::nullopt},
    };
    for (const auto& row : table) {
        const auto parsed = parse_upstream_address(row.base_url);
        ASSERT_EQ(parsed.has_value(), row.parts.has_value()) << row.base_url;
        if (!parsed) continue;
        EXPECT_EQ(parsed->origin, row.parts->first) << row.base_url;
        EXPECT_EQ(parsed->path_prefix, row.parts->second) << row.base_url;
    }
}

std::string kinds(const std::vector<UpstreamPiece>& pieces) {
    std::string text;
    for (const auto& piece : pieces) {
        switch (piece.kind) {
            case UpstreamPiece::Kind::text:
                text += "T(" + piece.text + ")";
                break;
            case UpstreamPiece::Kind::reasoning:
                text += "R(" + piece.text + ")";
                break;
            case UpstreamPiece::Kind::usage:
                text += "U" + std::to_string(piece.usage.value("completion_tokens", 0));
                break;
            case UpstreamPiece::Kind::error:
                text += "E(" + piece.text + ")";
                break;
            case UpstreamPiece::Kind::finished:
                text += "F";
                break;
            case UpstreamPiece::Kind::done:
                text += "D";
                break;
        }
    }
    return text;
}

TEST(UpstreamEvents, ReadTheSameWhateverTheCutOfTheBytes) {
    const std::string stream =
        ": keep-alive\n\n"
        "data: "
        "{\"choices\":[{\"delta\":{\"role\":\"assistant\",\"reasoning_content\":\"hm\"}}]}\n\n"
        "data: {\"choices\":[{\"delta\":{\"reasoning\":\"ok\"}}]}\r\n\r\n"
        "data: {\"choices\":[{\"delta\":{\"content\":\"Привет, \"}}]}\n\n"
        "event: chunk\ndata: {\"choices\":[{\"delta\":{\"content\":\"world\"},"
        "\"finish_reason\":\"stop\"}]}\n\n"
        "data: not json\n\n"
        "data: [1, 2]\n\n"
        "data: {\"choices\":[],\"usage\":{\"prompt_tokens\":4,\"completion_tokens\":7}}\n\n"
        "data: {\"error\":{\"message\":\"overloaded\"}}\n\n"
        "data: [DONE]\n\n"
        "data: {\"choices\":[{\"delta\":{\"content\":\"unfinished";
    const std::string expected = "R(hm)R(ok)T(Привет, )T(world)FU7E(overloaded)D";
    for (const size_t size : {1u, 3u, 7u, 20u, 4096u}) {
        UpstreamEventReader reader;
        std::vector<UpstreamPiece> pieces;
        for (size_t at = 0; at < stream.size(); at += size) {
            for (auto& piece : reader.feed(std::string_view(stream).substr(at, size)))
                pieces.push_back(std::move(piece));
        }
        EXPECT_EQ(kinds(pieces), expected) << "pieces of " << size;
    }
}

TEST(UpstreamEvents, ErrorMessagesOfTheUsualBodies) {
    const std::pair<std::string, std::string> table[] = {
        {R"({"error":{"message":"model not found","type":"invalid_request_error"}})",
         "model not found"},
        {R"({"error":"rate limited"})", "rate limited"},
        {R"({"detail":"Not authenticated"})", "Not authenticated"},
        {R"({"message":"busy"})", "busy"},
        {R"({"error":{"code":500}})", ""},
        {"<html>Bad Gateway</html>", ""},
        {"", ""},
    };
    for (const auto& [body, message] : table)
        EXPECT_EQ(upstream_error_message(body), message) << body;
}

EndpointRecord endpoint(std::string id, double weight, json models, bool enabled = true) {
    EndpointRecord record;
    record.id = std::move(id);
    record.weight = weight;
    record.enabled = enabled;
    record.models = std::move(models);
    return record;
}

TEST(EndpointChoice, DrawsFollowTheWeightsOfTheEnabledEndpointsServingTheModel) {
    const json chat = {{{"id", "chat-7b"}, {"aliases", {"chat"}}}};
    const std::vector<EndpointRecord> fleet = {
        endpoint("off", 5, chat, false),
        endpoint("small", 1, chat),
        endpoint("other", 9, {{{"id", "code-13b"}}}),
        endpoint("large", 3, chat),
    };
    const std::tuple<std::string, double, std::string> table[] = {
        {"chat-7b", 0.0, "small"},    {"chat-7b", 0.2499, "small"}, {"chat-7b", 0.25, "large"},
        {"chat-7b", 0.9999, "large"}, {"chat", 0.1, "small"},       {"chat", 0.5, "large"},
        {"code-13b", 0.7, "other"},   {"missing", 0.5, ""},         {"", 0.5, ""},
    };
    for (const auto& [model, draw, chosen] : table) {
        const auto picked = choose_endpoint(fleet, model, draw);
        EXPECT_EQ(picked ? picked->id : "", chosen) << model << " at " << draw;
    }
}

TEST(EndpointChoice, OfferedModelsAreEachIdOnceFromEnabledEndpoints) {
    auto probed_ok = endpoint("a", 1, {{{"id", "chat-7b"}, {"supports_vision", true}}});
    probed_ok.healthy = true;
    auto probed_bad = endpoint("b", 1, {{{"id", "chat-7b"}}, {{"id", "code-13b"}}});
    probed_bad.healthy = false;
    const auto unchecked = endpoint("c", 1, {{{"id", "embed"}, {"aliases", {"e"}}}});
    const auto off = endpoint("d", 1, {{{"id", "hidden"}}}, false);
    const auto models = offered_models({probed_ok, probed_bad, unchecked, off});
    const json expected = {
        {{"id", "chat-7b"}, {"healthy", true}, {"input_modalities", {"text", "image"}}},
        {{"id", "code-13b"}, {"healthy", false}},
        {{"id", "embed"}, {"healthy", nullptr}},
    };
    ASSERT_EQ(models.size(), expected.size()) << models.dump();
    for (size_t index = 0; index < expected.size(); ++index) {
        for (const auto& [key, value] : expected[index].items())
            EXPECT_EQ(models[index][key], value) << models.dump();
    }
    EXPECT_FALSE(models[1].contains("input_modalities"));
}

TEST(FleetMetrics, PercentilesByNearestRank) {
    const std::tuple<std::vector<double>, double, std::optional<double>> table[] = {
        {{}, 50, std::nullopt},
        {{40}, 50, 40},
        {{40}, 95, 40},
        {{30, 10, 20}, 50, 20},
        {{10, 20, 30, 40}, 50, 20},
        {{10, 20, 30, 40}, 95, 40},
        {{5, 1, 4, 2, 3, 9, 8, 7, 6, 10}, 95, 10},
        {{5, 1, 4, 2, 3, 9, 8, 7, 6, 10}, 50, 5},
    };
    for (const auto& [values, percent, expected] : table) {
        EXPECT_EQ(percentile(values, percent), expected) << values.size() << " at " << percent;
    }
}

TEST(EndpointChanges, AStoredKeyNeverFollowsTheAddressToAnotherOrigin) {
    struct Row {
        std::string name;
        std::optional<std::string> new_name;
        std::optional<std::string> base_url;
        std::optional<std::string> api_key;
        std::optional<std::string> key_after;
    };
    const Row table[] = {
        {"nothing", {}, {}, {}, "old-key"},
        {"renamed", "GPU 2", {}, {}, "old-key"},
        {"same_origin_new_path", {}, "http://gpu-1.corp.internal:8000/openai/v1", {}, "old-key"},
        {"same_origin_other_case", {}, "HTTP://GPU-1.corp.internal:8000/v1", {}, "old-key"},
        {"other_port", {}, "http://gpu-1.corp.internal:8001/v1", {}, std::nullopt},
        {"other_host", {}, "http://gpu-2.corp.internal:8000/v1", {}, std::nullopt},
        {"other_scheme", {}, "https://gpu-1.corp.internal:8000/v1", {}, std::nullopt},
        {"other_host_with_a_new_key", {}, "http://gpu-2.corp.internal/v1", "new-key", "new-key"},
        {"new_key_only", {}, {}, "new-key", "new-key"},
    };
    for (const auto& row : table) {
        EndpointRecord record;
        record.name = "GPU 1";
        record.base_url = "http://gpu-1.corp.internal:8000/v1";
        record.api_key = "old-key";
        EndpointChanges changes;
        changes.name = row.new_name;
        changes.base_url = row.base_url;
        changes.api_key = row.api_key;
        apply_endpoint_changes(record, changes);
        EXPECT_EQ(record.api_key, row.key_after) << row.name;
        if (row.base_url) {
            EXPECT_EQ(record.base_url, *row.base_url) << row.name;
        }
    }
}

TEST(EndpointProbe, ModelEntriesSayOnlyWhatTheListSays) {
    const auto entries = model_entries(json::parse(R"({"data":[
        {"id":"chat-7b","max_model_len":32768,"aliases":["chat","",3]},
        {"id":"vision-8b","context_length":8192,"input_modalities":["text","image"]},
        {"id":"text-1b","modalities":["text"],"context_length":0},
        {"id":"flagged","supports_vision":false},
        {"object":"model"},
        "stray",
        {"id":42}
    ]})"));
    const json expected = json::parse(R"([
        {"id":"chat-7b","aliases":["chat"],"context_length":32768,"tool_mode":"unknown","supports_vision":null},
        {"id":"vision-8b","aliases":[],"context_length":8192,"tool_mode":"unknown","supports_vision":true},
        {"id":"text-1b","aliases":[],"context_length":null,"tool_mode":"unknown","supports_vision":false},
        {"id":"flagged","aliases":[],"context_length":null,"tool_mode":"unknown","supports_vision":false}
    ])");
    EXPECT_EQ(entries, expected);
    for (const auto& answer : {json(nullptr), json::array(), json{{"data", "none"}}})
        EXPECT_TRUE(model_entries(answer).empty()) << answer.dump();
}

}  // namespace
}  // namespace veyrak::standin::testing
