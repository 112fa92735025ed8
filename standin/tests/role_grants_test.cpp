// What a role grants is what its members reach: the models listed and answered, the skills listed
// and used, and the tools the demo model calls; and a department's instructions lead its members'
// requests to a model endpoint.
#include <gtest/gtest.h>

#include "accounts_fixture.hpp"
#include "chat_stream_client.hpp"
#include "fake_model_endpoint.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Asks for a knowledge search, a file and a page at once.
constexpr const char* kToolPrompt = "Search the policy, export a csv file and build a page";

// One table row holds a role body and what a member holding only that role should list and be able
// to use.
struct GrantCase {
    std::string name;
    json role;  // the body that creates the member's role
    // The models and skills are compared as exact vectors, so both their membership and their
    // listed order must match.
    std::vector<std::string> models;
    std::vector<std::string> skills;
    std::vector<std::string> tools_called;  // empty when the turn is refused
    std::string turn_skill;                 // the skill_id sent with the turn, "" for none
    std::string refusal;                    // the error code of a refused turn, "" when answered
};

// Lets gtest print a failing row by its name.
std::ostream& operator<<(std::ostream& out, const GrantCase& row) {
    return out << row.name;
}

// Collects each item's "id" in order. An item without one adds "", so a missing id still changes
// the comparison.
std::vector<std::string> ids(const json& items) {
    std::vector<std::string> found;
    for (const auto& item : items) found.push_back(item.value("id", ""));
    return found;
}

class RoleGrants : public AccountsFixture, public ::testing::TestWithParam<GrantCase> {};

TEST_P(RoleGrants, AreAllTheMemberReaches) {
    const auto& row = GetParam();
    auto role = row.role;
    role["name"] = "Tested role";
    // The row's body gets a fixed name and becomes the one role of the new user "granted".
    make_user("granted", make("/admin/roles", role));
    const auto token = server.sign_in("granted", kAccountPassword);
    const auto member = TestServer::bearer(token);

    EXPECT_EQ(ids(server.send("GET", "/api/v1/models", "", member).body.at("items")), row.models);
    EXPECT_EQ(ids(server.send("GET", "/api/v1/skills", "", member).body.at("items")), row.skills);

    // Keeping a skill on a conversation is refused as the turn is; "auto" is never kept.
    if (!row.turn_skill.empty() && row.turn_skill != "auto") {
        // This is expected to be 422 only when the row refuses the turn with skill_unavailable,
        // and 201 otherwise.
        const auto kept = server.send_json("POST", "/api/v1/conversations",
                                           {{"skill_id", row.turn_skill}}, member);
        EXPECT_EQ(kept.status, row.refusal == "skill_unavailable" ? 422 : 201) << kept.text;
    }

    const auto conversation =
        server.send_json("POST", "/api/v1/conversations", json::object(), member);
    const auto id = conversation.body.value("id", "");
    // Every turn names veyrak-demo and the same prompt. The tools called then depend only on the
    // role's grants.
    json turn = {{"conversation_id", id}, {"content", kToolPrompt}, {"model", "veyrak-demo"}};
    if (!row.turn_skill.empty()) turn["skill_id"] = row.turn_skill;
    const auto stream = stream_chat(server.port(), token, turn);
    std::vector<std::string> called;
    std::string error_code;
    for (const auto& event : stream.events()) {
        // Tool names are kept in event order and compared exactly. With "every_demo_tool" the
        // order is kb_search, file_create, artifact_create, even though the role lists
        // artifact_create first.
        if (event.type == "tool_call_start") called.push_back(event.data.value("name", ""));
        // Only the last error event's code is kept. A stream without an error leaves it "", which
        // matches an answered row.
        if (event.type == "error") error_code = event.data.value("code", "");
    }
    EXPECT_EQ(called, row.tools_called) << stream.text;
    EXPECT_EQ(error_code, row.refusal) << stream.text;
    // A refused turn leaves the conversation as it was.
    const auto stored = server.send("GET", "/api/v1/conversations/" + id, "", member);
    // An answered turn stores two messages, the member's and the reply. A refused one stores none.
    EXPECT_EQ(stored.body.at("messages").size(), row.refusal.empty() ? 2u : 0u) << stored.text;
}

// The full skill list in the order both the administrator row and the /admin/skills list must
// return it.
const std::vector<std::string> kAllSkills = {"skill-general-assistant", "skill-document-analyst",
                                             "skill-policy-advisor",    "skill-contract-reviewer",
                                             "skill-data-analyst",      "skill-translator",
                                             "skill-artifact-builder",  "skill-release-notes"};

// Each row's name becomes its test name through the final lambda, so names must stay unique and
// valid identifiers. "a_model_that_does_not_exist_is_not_listed" shows that a granted but unknown
// model is neither listed nor answers. "automatic_choice_needs_no_skill_grant" shows "auto" is
// accepted without any skill grant.
INSTANTIATE_TEST_SUITE_P(
    Table, RoleGrants,
    ::testing::Values(
        GrantCase{"nothing_granted", json::object(), {}, {}, {}, "", "model_unavailable"},
        GrantCase{"the_model_without_tools",
                  {{"model_ids", {"veyrak-demo"}}},
                  {"veyrak-demo"},
                  {},
                  {},
                  "",
                  ""},
        GrantCase{"one_tool",
                  {{"model_ids", {"veyrak-demo"}}, {"tool_names", {"file_create"}}},
                  {"veyrak-demo"},
                  {},
                  {"file_create"},
                  "",
                  ""},
        GrantCase{"every_demo_tool",
                  {{"model_ids", {"veyrak-demo"}},
                   {"tool_names", {"artifact_create", "kb_search", "file_create"}}},
                  {"veyrak-demo"},
                  {},
                  {"kb_search", "file_create", "artifact_create"},
                  "",
                  ""},
        GrantCase{"a_model_that_does_not_exist_is_not_listed",
                  {{"model_ids", {"ghost-model"}}, {"skill_ids", {"skill-document-analyst"}}},
                  {},
                  {"skill-document-analyst"},
                  {},
                  "",
                  "model_unavailable"},
        GrantCase{"administrator_reaches_everything",
                  {{"is_admin", true}},
                  {"veyrak-demo"},
                  kAllSkills,
                  {"kb_search", "file_create", "artifact_create"},
                  "skill-translator",
                  ""},
        GrantCase{"a_granted_skill",
                  {{"model_ids", {"veyrak-demo"}},
                   {"tool_names", {"kb_search"}},
                   {"skill_ids", {"skill-translator"}}},
                  {"veyrak-demo"},
                  {"skill-translator"},
                  {"kb_search"},
                  "skill-translator",
                  ""},
        GrantCase{"a_skill_the_role_does_not_grant",
                  {{"model_ids", {"veyrak-demo"}},
                   {"tool_names", {"kb_search"}},
                   {"skill_ids", {"skill-translator"}}},
                  {"veyrak-demo"},
                  {"skill-translator"},
                  {},
                  "skill-policy-advisor",
                  "skill_unavailable"},
        GrantCase{"automatic_choice_needs_no_skill_grant",
                  {{"model_ids", {"veyrak-demo"}}, {"tool_names", {"kb_search"}}},
                  {"veyrak-demo"},
                  {},
                  {"kb_search"},
                  "auto",
                  ""}),
    [](const ::testing::TestParamInfo<GrantCase>& info) { return info.param.name; });

class Grants : public AccountsFixture, public ::testing::Test {};

// Roles read back in the order they were granted, without repeats, and unknown tools are refused.
TEST_F(Grants, ARoleReadsBackAsSaved) {
    // The name carries outer spaces and z-model appears twice, to test trimming and the removal of
    // repeats.
    const auto created = as_admin("POST", "/admin/roles",
                                  {{"name", " Credit analyst "},
                                   {"model_ids", {"z-model", "a-model", "z-model"}},
                                   {"kb_ids", {"kb-2", "kb-1"}},
                                   {"tool_names", {"python_run", "kb_search"}}});
    ASSERT_EQ(created.status, 201) << created.text;
    // The name comes back trimmed. The repeated z-model is dropped where it repeats, and lists
    // keep the given order rather than being sorted. is_admin defaults to false and skill_ids to
    // an empty array.
    EXPECT_EQ(created.body, json({{"id", created.body.at("id")},
                                  {"name", "Credit analyst"},
                                  {"is_admin", false},
                                  {"model_ids", {"z-model", "a-model"}},
                                  {"kb_ids", {"kb-2", "kb-1"}},
                                  {"tool_names", {"python_run", "kb_search"}},
                                  {"skill_ids", json::array()}}));
    const auto path = "/admin/roles/" + created.body.value("id", "");
    // A PATCH naming only kb_ids empties them and leaves model_ids as they were.
    const auto changed = as_admin("PATCH", path, {{"kb_ids", json::array()}});
    EXPECT_EQ(changed.body.at("kb_ids"), json::array()) << changed.text;
    EXPECT_EQ(changed.body.at("model_ids"), json({"z-model", "a-model"}));
    // An unknown tool name is refused with 422.
    EXPECT_EQ(as_admin("PATCH", path, {{"tool_names", {"rm_rf"}}}).status, 422);
    // A name that is blank after trimming is refused with 422.
    EXPECT_EQ(as_admin("PATCH", path, {{"name", "   "}}).status, 422);
    // The trimmed name "Credit analyst" is already taken, so a second role with it gets 409.
    EXPECT_EQ(as_admin("POST", "/admin/roles", {{"name", "Credit analyst"}}).status, 409);
}

// A skill kept on a conversation while the role granted it is refused once the grant is gone,
// also when the turn names no skill of its own.
TEST_F(Grants, AKeptSkillIsRefusedOnceItsGrantIsWithdrawn) {
    const auto role = make("/admin/roles", {{"name", "Translators"},
                                            {"model_ids", {"veyrak-demo"}},
                                            {"skill_ids", {"skill-translator"}}});
    make_user("translator", role);
    const auto token = server.sign_in("translator", kAccountPassword);
    const auto member = TestServer::bearer(token);
    // The skill is stored on the conversation while the role still grants it.
    const auto kept = server.send_json("POST", "/api/v1/conversations",
                                       {{"skill_id", "skill-translator"}}, member);
    ASSERT_EQ(kept.status, 201) << kept.text;
    const auto id = kept.body.value("id", "");
    // These turns name no skill, so any refusal can only come from the skill kept on the
    // conversation.
    const auto error_code = [&] {
        const auto stream =
            stream_chat(server.port(), token, {{"conversation_id", id}, {"content", "Hello"}});
        for (const auto& event : stream.events())
            if (event.type == "error") return event.data.value("code", "");
        return std::string();
    };
    EXPECT_EQ(error_code(), "");
    // Withdrawing every skill grant from the role takes away the kept skill's permission.
    ASSERT_EQ(as_admin("PATCH", "/admin/roles/" + role, {{"skill_ids", json::array()}}).status,
              200);
    EXPECT_EQ(error_code(), "skill_unavailable");
    // Two messages remain, both from the first answered turn. The refused turn added nothing.
    EXPECT_EQ(
        server.send("GET", "/api/v1/conversations/" + id, "", member).body.at("messages").size(),
        2u);
}

TEST_F(Grants, TheAdministrationSkillListHoldsEverySkill) {
    const auto reply = as_admin("GET", "/admin/skills");
    ASSERT_EQ(reply.status, 200) << reply.text;
    // The administration list must equal kAllSkills exactly, order included.
    EXPECT_EQ(ids(reply.body.at("items")), kAllSkills);
}

TEST_F(Grants, DepartmentInstructionsLeadTheMembersRequestsUntouched) {
    // The fake endpoint records each completion request it receives, which is how the system
    // message is read below.
    FakeModelEndpoint fake;
    const auto endpoint =
        make("/admin/endpoints", {{"name", "Rack"}, {"base_url", fake.base_url()}});
    // The probe must succeed before any turn is sent toward the endpoint.
    ASSERT_EQ(as_admin("POST", "/admin/endpoints/" + endpoint + "/probe", json::object()).status,
              200);
    ASSERT_EQ(
        server.send_json("PATCH", "/api/v1/_test/settings", {{"global_instructions", "Be brief."}})
            .status,
        200);
    // Leading spaces and a trailing newline are kept, to show department instructions are passed
    // on as written.
    const auto risk = make("/admin/departments",
                           {{"name", "Risk"}, {"instructions", "  Cite the risk policy.\n"}});
    // Whitespace-only instructions, which must add nothing.
    const auto quiet = make("/admin/departments", {{"name", "Quiet"}, {"instructions", "   "}});
    const auto role = make("/admin/roles", {{"name", "Fleet user"}, {"model_ids", {"fake-chat"}}});
    make_user("in-risk", role, risk);
    make_user("in-quiet", role, quiet);
    // This user belongs to no department.
    make_user("in-none", role);

    // Returns the first message of the last completion the fake received, which must be the system
    // message.
    const auto system_message = [&](const std::string& username) {
        const auto token = server.sign_in(username, kAccountPassword);
        const auto conversation = server.send_json("POST", "/api/v1/conversations", json::object(),
                                                   TestServer::bearer(token));
        const auto stream = stream_chat(server.port(), token,
                                        {{"conversation_id", conversation.body.value("id", "")},
                                         {"content", "Hello"},
                                         {"model", "fake-chat"}});
        EXPECT_EQ(stream.event_types().back(), "message_end") << stream.text;
        return fake.completions().back().body.at("messages").at(0);
    };
    // Global instructions come first, joined by a blank line to the department's untouched text:
    // "Be brief." + "\n\n" + "  Cite the risk policy.\n".
    EXPECT_EQ(system_message("in-risk"),
              json({{"role", "system"}, {"content", "Be brief.\n\n  Cite the risk policy.\n"}}));
    // Whitespace-only department instructions produce the same system message as having no
    // department.
    EXPECT_EQ(system_message("in-quiet"), json({{"role", "system"}, {"content", "Be brief."}}));
    EXPECT_EQ(system_message("in-none"), json({{"role", "system"}, {"content", "Be brief."}}));
}

}  // namespace
}  // namespace veyrak::standin::testing
