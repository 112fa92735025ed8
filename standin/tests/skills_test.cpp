// The skills list: the fields the client reads from each skill (who may read it is the route access
// table's concern).
#include <gtest/gtest.h>

#include <set>

#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// The table cases check that a member can read the skills list and that a single skill has no
// route of its own, answering 404; the fixture test then walks the whole list and checks, item by
// item, the fields the client reads, the unique ids and the single default.
class SkillsEndpoints : public EndpointTable {};

TEST_P(SkillsEndpoints, AnswersAsTheClientExpects) {
    run(GetParam());
}

// The empty object as expected body accepts any JSON object under json_contains, so this case
// checks the status and that the body is an object.
INSTANTIATE_TEST_SUITE_P(Table, SkillsEndpoints,
                         ::testing::Values(EndpointCase{"member_reads_the_list", "GET",
                                                        "/api/v1/skills", "", "member", nullptr,
                                                        200, json::object()},
                                           EndpointCase{"no_single_skill_request",
                                                        "GET",
                                                        "/api/v1/skills/skill-translator",
                                                        "",
                                                        "member",
                                                        nullptr,
                                                        404,
                                                        {{"detail", "Not Found"}}}),
                         case_name);

TEST_F(SkillsEndpoints, ListsEverySkillWithTheFieldsTheClientReads) {
    const auto reply = server.send("GET", "/api/v1/skills", "", caller_headers("member"));
    ASSERT_EQ(reply.status, 200) << reply.text;
    const auto& items = reply.body.at("items");
    // At least six skills must be listed, so a short or empty list fails here before the loop.
    ASSERT_GE(items.size(), 6u);
    std::set<std::string> ids;
    int defaults = 0;
    for (const auto& skill : items) {
        // insert reports false for an id already seen, so a repeated id fails with that skill's
        // JSON.
        EXPECT_TRUE(ids.insert(skill.at("id").get<std::string>()).second) << skill.dump();
        for (const auto* field : {"name", "description", "about", "source"})
            EXPECT_TRUE(skill.at(field).is_string()) << field << " of " << skill.dump();
        EXPECT_TRUE(skill.at("tool_names").is_array()) << skill.dump();
        for (const auto& tool : skill.at("tool_names")) EXPECT_TRUE(tool.is_string());
        // The list must never carry a skill's instructions.
        EXPECT_FALSE(skill.contains("instructions")) << "instructions stay on the server";
        // builtin_key is required only for skills whose source is builtin.
        if (skill.at("source") == "builtin") {
            EXPECT_TRUE(skill.at("builtin_key").is_string()) << skill.dump();
        }
        defaults += skill.at("is_default").get<bool>() ? 1 : 0;
    }
    // Exactly one skill may be the default; zero or two both fail.
    EXPECT_EQ(defaults, 1);
    // The list must begin with the builtin general assistant.
    EXPECT_EQ(items.at(0).at("builtin_key"), "general-assistant");
}

}  // namespace
}  // namespace veyrak::standin::testing
