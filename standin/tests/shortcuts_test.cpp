// Users' slash-command shortcuts: the validation the client relies on (with its "Value error, …"
// messages), ownership (another user's shortcut is as missing as one never made) and the order of
// the list.
#include <gtest/gtest.h>

#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Builds a one-problem 422 body located at ["body", field]. For example, problem("text", m) gives
// {"detail":[{"loc":["body","text"],"msg":m}]}.
json problem(const std::string& field, const std::string& message) {
    return {{"detail", json::array({{{"loc", {"body", field}}, {"msg", message}}})}};
}

// Makes a POST to the caller's shortcuts as "member". The body is a raw string so malformed JSON
// can be sent too.
EndpointCase create_case(std::string name, std::string body, int status, json expected) {
    return {std::move(name), "POST", "/api/v1/me/shortcuts", std::move(body), "member",
            nullptr,         status, std::move(expected)};
}

class ShortcutRules : public EndpointTable {};

TEST_P(ShortcutRules, AnswersAsTheClientExpects) {
    // Each row is sent and checked by the fixture's run().
    run(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShortcutRules,
    ::testing::Values(
        create_case("valid_insert",
                    R"({"command":"standup","text":"Draft:\nitems","mode":"insert"})", 201,
                    {{"command", "standup"}, {"text", "Draft:\nitems"}, {"mode", "insert"}}),
        create_case("valid_send_with_digits_and_hyphens",
                    R"({"command":"daily-2","text":"Go","mode":"send"})", 201,
                    {{"command", "daily-2"}, {"mode", "send"}}),
        create_case("empty_command", R"({"command":"","text":"x","mode":"insert"})", 422,
                    problem("command", "Value error, Enter a command name.")),
        create_case("capitals", R"({"command":"Standup","text":"x","mode":"insert"})", 422,
                    problem("command",
                            "Value error, Use lowercase letters, digits and hyphens only.")),
        create_case("leading_slash", R"({"command":"/standup","text":"x","mode":"insert"})", 422,
                    problem("command",
                            "Value error, Use lowercase letters, digits and hyphens only.")),
        create_case("blank_inside", R"({"command":"stand up","text":"x","mode":"insert"})", 422,
                    problem("command",
                            "Value error, Use lowercase letters, digits and hyphens only.")),
        create_case("armenian_letters", R"({"command":"ժողով","text":"x","mode":"insert"})", 422,
                    problem("command",
                            "Value error, Use lowercase letters, digits and hyphens only.")),
        create_case("sql_text",
                    R"({"command":"x'; DROP TABLE shortcuts;--","text":"x","mode":"send"})", 422,
                    problem("command",
                            "Value error, Use lowercase letters, digits and hyphens only.")),
        create_case("overlong_command",
                    R"({"command":")" + std::string(65, 'a') + R"(","text":"x","mode":"send"})",
                    422, problem("command", "String should have at most 64 characters")),
        create_case("reserved_table", R"({"command":"table","text":"x","mode":"insert"})", 422,
                    problem("command", "Value error, This name belongs to a built-in command.")),
        create_case("reserved_summarize", R"({"command":"summarize","text":"x","mode":"send"})",
                    422,
                    problem("command", "Value error, This name belongs to a built-in command.")),
        create_case("blank_text", R"({"command":"empty","text":" \n\t ","mode":"insert"})", 422,
                    problem("text", "Value error, Enter the text this shortcut stands for.")),
        create_case("overlong_text",
                    R"({"command":"long","text":")" + std::string(20001, 'x') +
                        R"(","mode":"insert"})",
                    422, problem("text", "String should have at most 20000 characters")),
        create_case("long_cyrillic_text_within_the_limit",
                    R"({"command":"long","text":")" +
                        [] {
                            std::string text;
                            // 20000 copies of "ж" make 40000 bytes but 20000 characters. This is
                            // accepted, while 20001 ASCII characters are refused, so the limit
                            // counts characters, not bytes.
                            for (int index = 0; index < 20000; ++index) text += "ж";
                            return text;
                        }() +
                        R"(","mode":"insert"})",
                    201, {{"command", "long"}}),
        create_case("unknown_mode", R"({"command":"m","text":"x","mode":"paste"})", 422,
                    problem("mode", "Input should be 'insert' or 'send'")),
        create_case("missing_fields", R"({})", 422,
                    {{"detail",
                      json::array({{{"loc", {"body", "command"}}, {"msg", "Field required"}},
                                   {{"loc", {"body", "text"}}, {"msg", "Field required"}},
                                   {{"loc", {"body", "mode"}}, {"msg", "Field required"}}})}}),
        create_case("number_as_command", R"({"command":7,"text":"x","mode":"insert"})", 422,
                    problem("command", "Input should be a valid string")),
        create_case("not_json", R"({"command":)", 400, json::object()),
        EndpointCase{"patch_of_missing_shortcut",
                     "PATCH",
                     "/api/v1/me/shortcuts/nothing-here",
                     R"({"text":"x"})",
                     "member",
                     nullptr,
                     404,
                     {{"detail", "Shortcut not found"}}},
        EndpointCase{"delete_of_missing_shortcut",
                     "DELETE",
                     "/api/v1/me/shortcuts/nothing-here",
                     "",
                     "member",
                     nullptr,
                     404,
                     {{"detail", "Shortcut not found"}}},
        EndpointCase{"empty_list",
                     "GET",
                     "/api/v1/me/shortcuts",
                     "",
                     "member",
                     nullptr,
                     200,
                     {{"items", json::array()}}}),
    case_name);

// Sends requests as a named caller and creates shortcuts for the ordering, ownership and update
// tests.
class Shortcuts : public EndpointTable {
  protected:
    Reply as(const std::string& caller, const std::string& method, const std::string& path,
             const json& body = nullptr) {
        // Headers are built once per caller and reused for every later request by that caller.
        if (!headers_.contains(caller)) headers_[caller] = caller_headers(caller);
        // A null body sends an empty string, as the GET and DELETE calls need.
        if (body.is_null()) return server.send(method, path, "", headers_[caller]);
        return server.send(method, path, body.dump(), headers_[caller]);
    }

    // Each shortcut's text is "<command> text", so "private" becomes "private text". Returns the
    // new id, or "" after a failed creation.
    std::string create(const std::string& caller, const std::string& command,
                       const std::string& mode = "insert") {
        const auto reply = as(caller, "POST", "/api/v1/me/shortcuts",
                              {{"command", command}, {"text", command + " text"}, {"mode", mode}});
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    // Maps each caller name to the headers built for it on first use.
    std::map<std::string, httplib::Headers> headers_;
};

// "zeta" is created before "alpha", so creation order, not alphabetical order, is checked. The
// admin's shortcut must not appear in the member's list.
TEST_F(Shortcuts, ListsInTheOrderOfCreationAndOnlyTheCallersOwn) {
    create("member", "zeta");
    create("member", "alpha", "send");
    create("admin", "admins-own");
    const auto reply = as("member", "GET", "/api/v1/me/shortcuts");
    ASSERT_EQ(reply.status, 200) << reply.text;
    const auto& items = reply.body.at("items");
    ASSERT_EQ(items.size(), 2u) << reply.text;
    EXPECT_EQ(items.at(0).at("command"), "zeta");
    EXPECT_EQ(items.at(1).at("command"), "alpha");
    EXPECT_EQ(items.at(1).at("mode"), "send");
}

TEST_F(Shortcuts, AnotherUsersShortcutIsNotFoundAndStaysAsItWas) {
    const auto id = create("admin", "private");
    const auto path = "/api/v1/me/shortcuts/" + id;
    // Another user's shortcut answers 404, exactly as a missing one would.
    EXPECT_EQ(as("member", "PATCH", path, {{"text", "taken over"}}).status, 404);
    EXPECT_EQ(as("member", "DELETE", path).status, 404);
    // The owner's list still holds the shortcut with its original text.
    const auto list = as("admin", "GET", "/api/v1/me/shortcuts");
    ASSERT_EQ(list.body.at("items").size(), 1u);
    EXPECT_EQ(list.body.at("items").at(0).at("text"), "private text");
}

TEST_F(Shortcuts, ANameIsUniquePerUserOnly) {
    const auto first = create("member", "standup");
    // The same name for a different user is allowed.
    create("admin", "standup");
    const auto again = as("member", "POST", "/api/v1/me/shortcuts",
                          {{"command", "standup"}, {"text", "x"}, {"mode", "insert"}});
    EXPECT_EQ(again.status, 422);
    // The duplicate is reported as a problem on command, checked with json_contains rather than
    // full equality.
    EXPECT_TRUE(json_contains(
        again.body, problem("command", "Value error, You already have a shortcut with this name.")))
        << again.text;

    const auto second = create("member", "retro");
    // Renaming one shortcut onto another's existing name is also refused.
    const auto clash =
        as("member", "PATCH", "/api/v1/me/shortcuts/" + second, {{"command", "standup"}});
    EXPECT_EQ(clash.status, 422) << clash.text;
    // Keeping its own name while changing the text is no clash.
    const auto same = as("member", "PATCH", "/api/v1/me/shortcuts/" + first,
                         {{"command", "standup"}, {"text", "new text"}});
    EXPECT_EQ(same.status, 200) << same.text;
    EXPECT_EQ(same.body.at("text"), "new text");
}

TEST_F(Shortcuts, APatchChangesOnlyTheFieldsItNamesAndADeleteRemoves) {
    const auto id = create("member", "notes");
    const auto path = "/api/v1/me/shortcuts/" + id;
    // Only mode is named, so command and text keep the values create gave them.
    const auto changed = as("member", "PATCH", path, {{"mode", "send"}});
    ASSERT_EQ(changed.status, 200) << changed.text;
    EXPECT_EQ(changed.body,
              json({{"id", id}, {"command", "notes"}, {"text", "notes text"}, {"mode", "send"}}));
    // Both named fields are refused, and detail holds two entries, one per refused field rather
    // than only the first.
    const auto refused = as("member", "PATCH", path, {{"command", "compact"}, {"mode", "later"}});
    EXPECT_EQ(refused.status, 422) << refused.text;
    EXPECT_EQ(refused.body.at("detail").size(), 2u) << refused.text;

    // The first DELETE answers 204. The repeat finds nothing and answers 404.
    EXPECT_EQ(as("member", "DELETE", path).status, 204);
    EXPECT_EQ(as("member", "DELETE", path).status, 404);
    // After the delete the member's list is empty.
    EXPECT_EQ(as("member", "GET", "/api/v1/me/shortcuts").body.at("items"), json::array());
}

}  // namespace
}  // namespace veyrak::standin::testing
