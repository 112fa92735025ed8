// Users' customization records: which PATCH bodies the server takes (and the readable detail of
// those it refuses), merging of only the given fields, ownership, and how the demo model answers
// with the record's language, name and instructions.
#include <gtest/gtest.h>

#include "chat/demo_personal.hpp"
#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Every case in the table and each helper below uses this one route. GET reads the caller's own
// record, and PATCH merges the given fields into it.
constexpr const char* kPath = "/api/v1/me/customization";

// Joins `times` copies of `unit`, and gives an empty string when `times` is zero or negative. With
// a two-byte UTF-8 unit such as "Ա", 100 copies make 200 bytes but 100 characters. That row is
// accepted, while 101 copies of "x" are refused, so the 100 limit counts characters, not bytes.
std::string repeated(const std::string& unit, int times) {
    std::string text;
    for (int index = 0; index < times; ++index) text += unit;
    return text;
}

// Every PATCH row is sent as "member" with null settings, so run() skips the settings hook.
// Because `expected` is matched as a subset, json::object() checks only the status.
EndpointCase patch_case(std::string name, std::string body, int status, json expected) {
    return {std::move(name), "PATCH", kPath,  std::move(body),
            "member",        nullptr, status, std::move(expected)};
}

// Here the detail is one flat string. When a body breaks several rules, the messages are joined by
// "; " in a single string, as the every_problem_named row expects.
json refused(const std::string& detail) {
    return {{"detail", detail}};
}

// Inherits the seeded accounts and run() from EndpointTable. Each table row becomes one test with
// its own fixture.
class CustomizationRules : public EndpointTable {};

// run() sends the row's request as its caller, then checks the status and that the reply contains
// `expected`.
TEST_P(CustomizationRules, AnswersAsTheClientExpects) {
    run(GetParam());
}

// The defaults row spells out the whole record a new member starts with. Accepted PATCH rows list
// only part of the reply. "auto" is the default response_language but is refused as a ui_language.
// A field is named as group.field, and an unknown group is named alone. Malformed JSON gets 400,
// while well-formed JSON that breaks a rule gets 422.
INSTANTIATE_TEST_SUITE_P(
    Table, CustomizationRules,
    ::testing::Values(
        EndpointCase{
            "defaults_for_a_new_user",
            "GET",
            kPath,
            "",
            "member",
            nullptr,
            200,
            {{"preferences",
              {{"ui_language", "en"},
               {"response_language", "auto"},
               {"chat_font", "inter"},
               {"reduce_motion", false},
               {"personal_instructions", ""},
               {"notify_on_completion", false}}},
             {"profile", {{"full_name", ""}, {"call_name", ""}, {"work_description", ""}}}}},
        EndpointCase{"no_token", "GET", kPath, "", "", nullptr, 401, json::object()},
        patch_case("language_and_font",
                   R"({"preferences":{"ui_language":"hy","chat_font":"serif"}})", 200,
                   {{"preferences", {{"ui_language", "hy"}, {"chat_font", "serif"}}}}),
        patch_case("empty_profile_texts_of_a_profile_not_filled_in",
                   R"({"profile":{"full_name":"","call_name":"","work_description":""}})", 200,
                   {{"profile", {{"full_name", ""}, {"work_description", ""}}}}),
        patch_case("names_at_their_limit_in_armenian",
                   R"({"profile":{"full_name":")" + repeated("Ա", 100) +
                       R"(","work_description":"legal"}})",
                   200, {{"profile", {{"work_description", "legal"}}}}),
        patch_case("instructions_at_their_limit_in_cyrillic",
                   R"({"preferences":{"personal_instructions":")" + repeated("ж", 8000) + R"("}})",
                   200, json::object()),
        patch_case("unknown_language", R"({"preferences":{"ui_language":"de"}})", 422,
                   refused("preferences.ui_language: Input should be 'en', 'ru' or 'hy'")),
        patch_case("auto_is_no_interface_language", R"({"preferences":{"ui_language":"auto"}})",
                   422, refused("preferences.ui_language: Input should be 'en', 'ru' or 'hy'")),
        patch_case("unknown_font", R"({"preferences":{"chat_font":"comic"}})", 422,
                   refused("preferences.chat_font: Input should be 'inter', 'system' or 'serif'")),
        patch_case("motion_as_text", R"({"preferences":{"reduce_motion":"true"}})", 422,
                   refused("preferences.reduce_motion: Input should be a valid boolean")),
        patch_case("overlong_name", R"({"profile":{"call_name":")" + repeated("x", 101) + R"("}})",
                   422, refused("profile.call_name: String should have at most 100 characters")),
        patch_case("overlong_instructions",
                   R"({"preferences":{"personal_instructions":")" + repeated("x", 8001) + R"("}})",
                   422,
                   refused("preferences.personal_instructions: String should have at most 8000 "
                           "characters")),
        patch_case("work_area_outside_the_list", R"({"profile":{"work_description":"astronaut"}})",
                   422,
                   refused("profile.work_description: Input should be '', 'engineering', "
                           "'analysis', 'legal', 'compliance', 'operations' or 'other'")),
        patch_case("unknown_field", R"({"preferences":{"theme":"light"}})", 422,
                   refused("preferences.theme: Extra inputs are not permitted")),
        patch_case("field_of_the_other_group", R"({"profile":{"ui_language":"ru"}})", 422,
                   refused("profile.ui_language: Extra inputs are not permitted")),
        patch_case("unknown_group", R"({"account":{"is_admin":true}})", 422,
                   refused("account: Extra inputs are not permitted")),
        patch_case("group_not_an_object", R"({"profile":"Ada"})", 422,
                   refused("profile: Input should be an object")),
        patch_case(
            "every_problem_named",
            R"({"preferences":{"chat_font":null,"notify_on_completion":1},"profile":{"full_name":7}})",
            422,
            refused("preferences.chat_font: Input should be 'inter', 'system' or 'serif'; "
                    "preferences.notify_on_completion: Input should be a valid boolean; "
                    "profile.full_name: Input should be a valid string")),
        patch_case("not_json", R"({"preferences":)", 400, json::object())),
    case_name);

// Lets one test act as several callers against the same server, signing each caller in only once.
class Customization : public EndpointTable {
  protected:
    // A null body becomes an empty request body, which suits GET. Headers are kept per caller, so
    // later calls reuse the first sign-in. "admin" signs in with the administrator password, and
    // any other name uses kMemberPassword.
    Reply as(const std::string& caller, const std::string& method, const json& body = nullptr) {
        if (!headers_.contains(caller)) headers_[caller] = caller_headers(caller);
        return server.send(method, kPath, body.is_null() ? "" : body.dump(), headers_[caller]);
    }

    // Keyed by caller name. gtest builds a new fixture for each test, so nothing carries over
    // between tests.
    std::map<std::string, httplib::Headers> headers_;
};

// Three PATCHes, each touching a single field in one of two groups. If a PATCH replaced its whole
// group instead of merging, the later GET would lose earlier changes or defaults.
TEST_F(Customization, APatchChangesOnlyTheFieldsItCarries) {
    ASSERT_EQ(as("member", "PATCH", {{"preferences", {{"chat_font", "system"}}}}).status, 200);
    ASSERT_EQ(as("member", "PATCH", {{"profile", {{"full_name", "Ada Lovelace"}}}}).status, 200);
    ASSERT_EQ(as("member", "PATCH", {{"preferences", {{"reduce_motion", true}}}}).status, 200);
    // The GET reflects the stored result of all three writes, not just the last reply.
    const auto reply = as("member", "GET");
    ASSERT_EQ(reply.status, 200) << reply.text;
    // Whole-object equality, not subset matching: a dropped or extra key fails here.
    EXPECT_EQ(reply.body.at("preferences"), json({{"ui_language", "en"},
                                                  {"response_language", "auto"},
                                                  {"chat_font", "system"},
                                                  {"reduce_motion", true},
                                                  {"personal_instructions", ""},
                                                  {"notify_on_completion", false}}));
    // full_name set by the second PATCH must survive the third PATCH, which touches only
    // preferences.
    EXPECT_EQ(reply.body.at("profile"),
              json({{"full_name", "Ada Lovelace"}, {"call_name", ""}, {"work_description", ""}}));
}

// The admin first moves to "ru" so the two records differ. The member's PATCH then mixes a valid
// language with an unknown font.
TEST_F(Customization, ARefusedPatchStoresNothingAndRecordsStayWithTheirOwner) {
    ASSERT_EQ(as("admin", "PATCH", {{"preferences", {{"ui_language", "ru"}}}}).status, 200);
    const auto refused = as("member", "PATCH",
                            {{"preferences", {{"ui_language", "hy"}, {"chat_font", "wingdings"}}}});
    EXPECT_EQ(refused.status, 422) << refused.text;
    // Still "en" after the 422 shows that the valid part of the refused PATCH was not stored
    // either.
    EXPECT_EQ(as("member", "GET").body.at("preferences").at("ui_language"), "en");
    // Still "ru" shows that the member's write never reached the admin's record.
    EXPECT_EQ(as("admin", "GET").body.at("preferences").at("ui_language"), "ru");
}

// Joins the answer's pieces in order, so a phrase split across pieces still matches the searches
// below.
std::string answer_text(const DemoAnswer& answer) {
    std::string text;
    for (const auto& piece : answer.text) text += piece;
    return text;
}

// All `present` strings must appear in the joined answer and no `absent` string may. By the rows'
// expectations, `personal` is given as four strings: the answer language ("auto" or a code), the
// call name, the user's instructions and the project's instructions.
struct PersonalCase {
    std::string name;
    std::string prompt;
    DemoPersonal personal;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// Lets gtest print a failing row by its name.
std::ostream& operator<<(std::ostream& out, const PersonalCase& row) {
    return out << row.name;
}

// Calls the demo functions directly, with no server and no fixture state.
class DemoPersonalAnswers : public ::testing::TestWithParam<PersonalCase> {};

// demo_answer builds the plain answer for the prompt, and personalize then changes it in place
// using the prompt and the settings. The order matters because personalize works on the answer
// already built.
TEST_P(DemoPersonalAnswers, ShowEachFieldsEffect) {
    const auto& row = GetParam();
    auto answer = demo_answer(row.prompt);
    personalize(answer, row.prompt, row.personal);
    const auto text = answer_text(answer);
    // Each failed expectation prints the missing part.
    for (const auto& part : row.present) EXPECT_NE(text.find(part), std::string::npos) << part;
    // An absent part that shows up is printed the same way.
    for (const auto& part : row.absent) EXPECT_EQ(text.find(part), std::string::npos) << part;
}

// With "auto", the answer follows the prompt's script, and in "VPN и доступ" leading Latin words
// do not win over Cyrillic. A chosen language beats the script. Instructions appear only when the
// prompt asks about them, one "> " line each, with the project's before the user's. Otherwise they
// never appear.
INSTANTIATE_TEST_SUITE_P(
    Table, DemoPersonalAnswers,
    ::testing::Values(
        PersonalCase{"auto_english", "Explain backups", {}, {"Here is a short answer"}, {"Hi "}},
        PersonalCase{"auto_follows_cyrillic",
                     "Расскажи о резервных копиях",
                     {},
                     {"Вот короткий"},
                     {"Here is"}},
        PersonalCase{
            "auto_follows_armenian", "Պատմիր պահուստների մասին", {}, {"Ահա կարճ"}, {"Here is"}},
        PersonalCase{"latin_words_before_cyrillic", "VPN и доступ", {}, {"Вот короткий"}, {}},
        PersonalCase{"chosen_language_over_the_script",
                     "Explain backups",
                     {"hy", "", "", ""},
                     {"Ահա կարճ"},
                     {"Here is"}},
        PersonalCase{"call_name_greets",
                     "Explain backups",
                     {"auto", "Ada", "", ""},
                     {"Hi Ada! Here is a short answer"},
                     {}},
        PersonalCase{"call_name_in_russian",
                     "Привет",
                     {"auto", "Ада", "", ""},
                     {"Здравствуйте, Ада! "},
                     {"Hi "}},
        PersonalCase{"instructions_quoted_line_by_line",
                     "What are my instructions?",
                     {"auto", "", "Be brief.\nUse bullets.", ""},
                     {"Your standing instructions for me:\n\n> Be brief.\n> Use bullets."},
                     {}},
        PersonalCase{"no_instructions_said_so",
                     "Which instructions do you follow?",
                     {"en", "", "", ""},
                     {"You have not given me any standing instructions yet."},
                     {"> "}},
        PersonalCase{"instructions_asked_in_armenian",
                     "Ի՞նչ հրահանգներ ունես",
                     {"auto", "", "Կարճ գրիր", ""},
                     {"Ձեր մշտական հրահանգներն", "> Կարճ գրիր"},
                     {}},
        PersonalCase{"project_instructions_before_the_users",
                     "What are your instructions?",
                     {"auto", "", "Be brief.", "Cite the file.\nStay formal."},
                     {"The instructions of this project:\n\n> Cite the file.\n> Stay formal.\n\n"
                      "Your standing instructions for me:\n\n> Be brief."},
                     {}},
        PersonalCase{"project_instructions_alone",
                     "Which instructions apply?",
                     {"en", "", "", "Cite the file."},
                     {"The instructions of this project:\n\n> Cite the file."},
                     {"You have not given me"}},
        PersonalCase{"project_instructions_in_russian",
                     "Какие инструкции?",
                     {"auto", "", "", "Пиши кратко"},
                     {"Инструкции этого проекта:", "> Пиши кратко"},
                     {"The instructions of this project"}},
        PersonalCase{"project_instructions_untold_when_not_asked",
                     "Explain backups",
                     {"auto", "", "", "Project secret"},
                     {},
                     {"Project secret"}},
        PersonalCase{"instructions_untold_when_not_asked",
                     "Explain backups",
                     {"auto", "", "Secret style", ""},
                     {},
                     {"Secret style"}}),
    [](const ::testing::TestParamInfo<PersonalCase>& info) { return info.param.name; });

}  // namespace
}  // namespace veyrak::standin::testing
