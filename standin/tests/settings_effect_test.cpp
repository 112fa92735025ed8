// The installation's settings where the stand-in acts on them: the default model of a turn that
// names none, the cap on an answer's length and the limit of the context window.
#include <gtest/gtest.h>

#include <algorithm>

#include "chat_stream_client.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

// The member's password, used both to create the account and to sign in.
constexpr const char* kPassword = "member password 1";
// Marks a row whose answer length is not capped. It is -1 because 0 is a real expected count, used
// by the error row.
constexpr int kAnyLength = -1;

// One row: the settings applied, extra chat fields, and the model, answer length and context
// window that should follow.
struct EffectCase {
    std::string name;
    nlohmann::json settings;
    nlohmann::json request;   // chat fields besides the conversation and the content
    std::string answered_by;  // model of "message_start"; empty: the turn ends in an error
    int answer_tokens;        // estimated at four characters a token; kAnyLength: uncapped
    // The max_context_tokens that the conversation's context view must report.
    int context_window;
};

constexpr const char* kQuestion = "Describe the quarterly report in a few sentences.";

// Counts characters, not bytes, so that a cut inside a Cyrillic letter would show.
int estimated_tokens(const std::string& text) {
    // Bytes of the form 10xxxxxx are UTF-8 continuation bytes, so counting the others counts code
    // points. "ж" is two bytes but one character.
    const auto characters = std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
    // Rounds up: 9 characters give (9+3)/4 = 3 tokens, and an empty answer gives 0.
    return static_cast<int>((characters + 3) / 4);
}

std::ostream& operator<<(std::ostream& out, const EffectCase& row) {
    return out << row.name;
}

class SettingsEffect : public ::testing::TestWithParam<EffectCase> {};

TEST_P(SettingsEffect, TurnsAndContextFollowTheSettings) {
    const auto& row = GetParam();
    TestServer server;
    ASSERT_EQ(server.create_user({{"username", "member"}, {"password", kPassword}}).status, 201);
    const auto token = server.sign_in("member", kPassword);
    // The settings are applied before the conversation exists and before the turn is sent.
    ASSERT_EQ(server.send_json("PATCH", "/api/v1/_test/settings", row.settings).status, 200);
    const auto created = server.send_json("POST", "/api/v1/conversations", nlohmann::json::object(),
                                          TestServer::bearer(token));
    const auto conversation_id = created.body.value("id", "");

    auto body = row.request;
    body["conversation_id"] = conversation_id;
    // A row may bring its own content, as the Cyrillic row does. Otherwise the English question is
    // sent.
    if (!body.contains("content")) body["content"] = kQuestion;
    const auto stream = stream_chat(server.port(), token, body);
    ASSERT_EQ(stream.status, 200);
    const auto events = stream.events();
    // A refused turn must yield exactly one event, an error with code model_unavailable.
    if (row.answered_by.empty()) {
        ASSERT_EQ(events.size(), 1u) << stream.text;
        EXPECT_EQ(events[0].type, "error");
        EXPECT_EQ(events[0].data.value("code", ""), "model_unavailable");
    } else {
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events[0].type, "message_start");
        // The first event names the model that answers. With "chosen_model_wins_over_the_default",
        // the turn's model beats a default served nowhere.
        EXPECT_EQ(events[0].data.value("model", ""), row.answered_by);
        EXPECT_EQ(stream.event_types().back(), "message_end");
    }
    const auto answer = stream.answer_text();
    if (row.answer_tokens != kAnyLength) {
        // In the error row answer_tokens is 0, so its empty answer is checked as 0 tokens.
        EXPECT_EQ(estimated_tokens(answer), row.answer_tokens) << answer;
    } else if (!row.answered_by.empty()) {
        // An uncapped answer must exceed 20 estimated tokens, about 80 characters, so an unwanted
        // cut would show.
        EXPECT_GT(estimated_tokens(answer), 20) << answer;
    }

    const auto context = server.send("GET", "/api/v1/conversations/" + conversation_id + "/context",
                                     "", TestServer::bearer(token));
    // A missing field reads as 0, which no row expects.
    EXPECT_EQ(context.body.value("max_context_tokens", 0), row.context_window);
}

// The rows show several rules. An empty default model falls back to veyrak-demo. A context limit
// of 0 reports 8192, and 1,000,000 is also reported as 8192, never wider. A cap of 100,000 leaves
// the answer uncapped.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsEffect,
    ::testing::Values(
        EffectCase{"defaults", nlohmann::json::object(), nlohmann::json::object(), "veyrak-demo",
                   kAnyLength, 8192},
        EffectCase{"default_model_served",
                   {{"default_model", "veyrak-demo"}},
                   nlohmann::json::object(),
                   "veyrak-demo",
                   kAnyLength,
                   8192},
        EffectCase{"default_model_served_nowhere",
                   {{"default_model", "elsewhere-7b"}},
                   nlohmann::json::object(),
                   "",
                   0,
                   8192},
        EffectCase{"chosen_model_wins_over_the_default",
                   {{"default_model", "elsewhere-7b"}},
                   {{"model", "veyrak-demo"}},
                   "veyrak-demo",
                   kAnyLength,
                   8192},
        EffectCase{"empty_default_model",
                   {{"default_model", ""}},
                   nlohmann::json::object(),
                   "veyrak-demo",
                   kAnyLength,
                   8192},
        EffectCase{
            "answer_cap", {{"max_tokens", 3}}, nlohmann::json::object(), "veyrak-demo", 3, 8192},
        EffectCase{"answer_cap_inside_cyrillic_words",
                   {{"max_tokens", 5}},
                   {{"content", "Опишите квартальный отчёт в нескольких предложениях."}},
                   "veyrak-demo",
                   5,
                   8192},
        EffectCase{"answer_cap_above_the_answer",
                   {{"max_tokens", 100'000}},
                   nlohmann::json::object(),
                   "veyrak-demo",
                   kAnyLength,
                   8192},
        EffectCase{"answer_cap_of_one",
                   {{"max_tokens", 1}},
                   nlohmann::json::object(),
                   "veyrak-demo",
                   1,
                   8192},
        EffectCase{"narrower_context",
                   {{"max_context_tokens", 4096}},
                   nlohmann::json::object(),
                   "veyrak-demo",
                   kAnyLength,
                   4096},
        EffectCase{"cleared_context_limit",
                   {{"max_context_tokens", 0}},
                   nlohmann::json::object(),
                   "veyrak-demo",
                   kAnyLength,
                   8192},
        EffectCase{"wider_context_than_the_model",
                   {{"max_context_tokens", 1'000'000}},
                   nlohmann::json::object(),
                   "veyrak-demo",
                   kAnyLength,
                   8192}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace veyrak::standin::testing
