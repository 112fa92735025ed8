// Accounts for administrators: the list query, what a write keeps and refuses, the last active
// administrator, legal hold against deletion and erasure, the stored files that go with an account,
// password reset, and the export's window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "accounts_fixture.hpp"
#include "multipart_form.hpp"
#include "store/timestamps.hpp"
#include "zip_entries.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Collects each item's username in list order, with an empty string where one is missing, so a
// page can be compared as a whole.
std::vector<std::string> usernames(const json& items) {
    std::vector<std::string> names;
    for (const auto& item : items) names.push_back(item.value("username", ""));
    return names;
}

// One list query: the text appended to /admin/users, the expected status, the page's usernames in
// order, and the total of all matches regardless of limit and offset.
struct ListCase {
    std::string name;
    std::string query;
    int status;
    std::vector<std::string> expected;  // usernames in order
    std::int64_t total;
};

std::ostream& operator<<(std::ostream& out, const ListCase& row) {
    return out << row.name;
}

// admin (Administrator, no department), and four accounts, no two with the same role or
// department so that every order is fully determined:
//   username  display name   department  role       last sign-in
//   bob       Bob Young      Credit      Analyst    second
//   Carol     carol 100%     Risk        Reviewer   —
//   alice     Alice Zed      Audit       Member     first
//   dave_x    Dave           Sales       Trainee    —
class UserList : public AccountsFixture, public ::testing::TestWithParam<ListCase> {
  protected:
    // Creates the four accounts of the table above, each with a role and a department of its own.
    // It then signs in alice and then bob, a minute apart.
    void SetUp() override {
        const auto add = [&](const std::string& username, const std::string& display,
                             const std::string& role, const std::string& department) {
            // Member uses the built-in member role id; every other role is created under its name.
            const auto role_id =
                role == "Member" ? std::string("member") : make("/admin/roles", {{"name", role}});
            make("/admin/users",
                 {{"username", username},
                  {"display_name", display},
                  {"password", kAccountPassword},
                  {"role_id", role_id},
                  {"department_id", make("/admin/departments", {{"name", department}})}});
        };
        add("bob", "Bob Young", "Analyst", "Credit");
        add("Carol", "carol 100%", "Reviewer", "Risk");
        add("alice", "Alice Zed", "Member", "Audit");
        add("dave_x", "Dave", "Trainee", "Sales");
        // The administrator signed in to make them; later sign-ins keep last logins free of ties.
        server.advance_clock(60'000);
        server.sign_in("alice", kAccountPassword);
        server.advance_clock(60'000);
        server.sign_in("bob", kAccountPassword);
    }
};

// Refused rows stop after the status check, so their expected list and total are never read.
TEST_P(UserList, AnswersThePageAndTheTotal) {
    const auto& row = GetParam();
    const auto reply = as_admin("GET", "/admin/users" + row.query);
    ASSERT_EQ(reply.status, row.status) << reply.text;
    if (row.status != 200) return;
    EXPECT_EQ(usernames(reply.body.at("items")), row.expected) << reply.text;
    EXPECT_EQ(reply.body.at("total"), row.total);
}

// The default order is by username ignoring letter case, so Carol falls between bob and dave_x.
// Sorting by department puts admin, who has none, first. Sorting by role follows the role names
// Administrator, Analyst, Member, Reviewer and Trainee. The second page of two holds items three
// and four of the default order, and every page keeps the total of 5. Search is trimmed, ignores
// letter case, covers display names, and takes percent, underscore and quote signs as plain text.
// A limit must lie between 1 and 100.
INSTANTIATE_TEST_SUITE_P(
    Table, UserList,
    ::testing::Values(
        ListCase{"defaults_by_username_without_letter_case",
                 "",
                 200,
                 {"admin", "alice", "bob", "Carol", "dave_x"},
                 5},
        ListCase{"username_descending",
                 "?sort=username&order=desc",
                 200,
                 {"dave_x", "Carol", "bob", "alice", "admin"},
                 5},
        ListCase{"display_name",
                 "?sort=display_name",
                 200,
                 {"admin", "alice", "bob", "Carol", "dave_x"},
                 5},
        ListCase{"department_none_first",
                 "?sort=department",
                 200,
                 {"admin", "alice", "bob", "Carol", "dave_x"},
                 5},
        ListCase{"department_descending",
                 "?sort=department&order=desc",
                 200,
                 {"dave_x", "Carol", "bob", "alice", "admin"},
                 5},
        ListCase{"role", "?sort=role", 200, {"admin", "bob", "alice", "Carol", "dave_x"}, 5},
        ListCase{"last_login_latest_first",
                 "?sort=last_login_at&order=desc&limit=2",
                 200,
                 {"bob", "alice"},
                 5},
        ListCase{"second_page", "?limit=2&offset=2", 200, {"bob", "Carol"}, 5},
        ListCase{"past_the_end", "?offset=10", 200, {}, 5},
        ListCase{"search_any_letter_case", "?q=ALI", 200, {"alice"}, 1},
        ListCase{"search_display_name", "?q=young", 200, {"bob"}, 1},
        ListCase{"search_trimmed", "?q=%20%20bob%20", 200, {"bob"}, 1},
        ListCase{"percent_is_literal", "?q=100%25", 200, {"Carol"}, 1},
        ListCase{"underscore_is_literal", "?q=e_x", 200, {"dave_x"}, 1},
        ListCase{"quote_is_literal", "?q=%27%20OR%201%3D1--", 200, {}, 0},
        ListCase{"unknown_sort", "?sort=password_hash", 422, {}, 0},
        ListCase{"unknown_order", "?order=up", 422, {}, 0},
        ListCase{"zero_limit", "?limit=0", 422, {}, 0},
        ListCase{"huge_limit", "?limit=101", 422, {}, 0},
        ListCase{"negative_offset", "?offset=-1", 422, {}, 0},
        ListCase{"offset_not_a_number", "?offset=ten", 422, {}, 0}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return info.param.name; });

// A plain fixture over AccountsFixture for tests that build their own accounts.
class Accounts : public AccountsFixture, public ::testing::Test {};

TEST_F(Accounts, SearchMatchesTheId) {
    // The first ten characters of the new id are enough for the search to find the account.
    const auto id = make_user("ida");
    const auto reply = as_admin("GET", "/admin/users?q=" + id.substr(0, 10));
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(usernames(reply.body.at("items")), std::vector<std::string>{"ida"});
}

// One create attempt: changes laid over a valid body, the expected status and a subset of the
// answer.
struct WriteCase {
    std::string name;
    json body;  // laid over a valid create body
    int status;
    json expected;  // a subset of the answer
};

std::ostream& operator<<(std::ostream& out, const WriteCase& row) {
    return out << row.name;
}

class AccountCreation : public AccountsFixture, public ::testing::TestWithParam<WriteCase> {};

TEST_P(AccountCreation, KeepsOrRefusesTheBody) {
    const auto& row = GetParam();
    // A body that would be accepted as it stands: the member role and no department.
    json body = {{"username", "newcomer"},
                 {"display_name", "New Comer"},
                 {"password", kAccountPassword},
                 {"role_id", "member"},
                 {"department_id", nullptr}};
    // merge_patch follows JSON Merge Patch, so a null in the row removes that key. The
    // missing_password row therefore sends no password at all.
    body.merge_patch(row.body);
    const auto reply = as_admin("POST", "/admin/users", body);
    EXPECT_EQ(reply.status, row.status) << reply.text;
    // Rows whose expected value is an empty object check the status alone.
    EXPECT_TRUE(json_contains(reply.body, row.expected))
        << "answer " << reply.text << "\nlacks " << row.expected.dump();
}

// The expected refusal names only the location body and the field; since it is a subset, other
// details of the problem are not compared.
json problem_at(const std::string& field) {
    return {{"detail", json::array({{{"loc", {"body", field}}}})}};
}

// Passwords are counted in characters, not bytes: пароль12 is eight characters and fourteen bytes
// and is accepted. Seven characters, or eight blanks, are refused. Names are trimmed before they
// are kept. ADMIN is refused as taken, since usernames are compared without letter case.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountCreation,
    ::testing::Values(
        WriteCase{"trimmed_names",
                  {{"username", "  newcomer "}, {"display_name", " New Comer\t"}},
                  201,
                  {{"username", "newcomer"},
                   {"display_name", "New Comer"},
                   {"role", {{"id", "member"}, {"is_admin", false}}},
                   {"department", nullptr},
                   {"is_active", true},
                   {"legal_hold", false},
                   {"last_login_at", nullptr}}},
        WriteCase{"eight_characters_with_blanks", {{"password", "a b c de"}}, 201, json::object()},
        WriteCase{"seven_characters", {{"password", "1234567"}}, 422, problem_at("password")},
        WriteCase{"eight_blanks", {{"password", "        "}}, 422, problem_at("password")},
        WriteCase{"eight_letters_of_two_bytes", {{"password", "пароль12"}}, 201, json::object()},
        WriteCase{"missing_password", {{"password", nullptr}}, 422, problem_at("password")},
        WriteCase{"blank_username", {{"username", "   "}}, 422, problem_at("username")},
        WriteCase{"control_character", {{"username", "new\ncomer"}}, 422, problem_at("username")},
        WriteCase{"taken_in_another_letter_case",
                  {{"username", "ADMIN"}},
                  409,
                  {{"detail", "A user with this username already exists"}}},
        WriteCase{"unknown_role", {{"role_id", "owner"}}, 422, problem_at("role_id")},
        WriteCase{
            "unknown_department", {{"department_id", "nowhere"}}, 422, problem_at("department_id")},
        WriteCase{
            "number_as_department", {{"department_id", 7}}, 422, problem_at("department_id")}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

// One way of taking administration away: the method, the path and the body.
struct LastAdministratorCase {
    std::string name;
    std::string method;
    std::string path;  // "{admin}" stands for the administrator's id
    json body;
};

std::ostream& operator<<(std::ostream& out, const LastAdministratorCase& row) {
    return out << row.name;
}

class LastAdministrator : public AccountsFixture,
                          public ::testing::TestWithParam<LastAdministratorCase> {
  protected:
    // Replaces the {admin} placeholder, seven characters long, with the administrator's id, then
    // sends the row as the administrator.
    Reply attempt() {
        const auto& row = GetParam();
        auto path = row.path;
        if (const auto at = path.find("{admin}"); at != std::string::npos)
            path.replace(at, 7, admin_id());
        return as_admin(row.method, path, row.body);
    }
    // Takes the first item of a search for admin; the id is looked up again on each attempt.
    std::string admin_id() {
        return as_admin("GET", "/admin/users?q=admin").body.at("items").at(0).value("id", "");
    }
};

// Alone, the administrator cannot lose the role; with a second active one, it can.
TEST_P(LastAdministrator, IsRefusedUntilAnotherOneIsActive) {
    // With only one administrator, the attempt is refused with 409.
    const auto refused = attempt();
    EXPECT_EQ(refused.status, 409) << refused.text;
    // The administrator must still reach the admin list, active and holding the admin role.
    const auto listed = as_admin("GET", "/admin/users");
    ASSERT_EQ(listed.status, 200) << "the administrator was locked out: " << listed.text;
    EXPECT_TRUE(json_contains(listed.body, {{"items",
                                             {{{"username", "admin"},
                                               {"is_active", true},
                                               {"role", {{"id", "admin"}, {"is_admin", true}}}}}}}))
        << listed.text;

    // With a second active administrator the same attempt is allowed. The check accepts any 2xx
    // status across all four kinds of request.
    make_user("deputy", "admin");
    const auto allowed = attempt();
    EXPECT_GE(allowed.status, 200) << allowed.text;
    EXPECT_LT(allowed.status, 300) << allowed.text;
}

// Deactivation, a move to a role without administration, deletion and erasure are each guarded.
INSTANTIATE_TEST_SUITE_P(
    Table, LastAdministrator,
    ::testing::Values(
        LastAdministratorCase{
            "deactivate", "PATCH", "/admin/users/{admin}", {{"is_active", false}}},
        LastAdministratorCase{
            "move_to_a_member_role", "PATCH", "/admin/users/{admin}", {{"role_id", "member"}}},
        LastAdministratorCase{"delete", "DELETE", "/admin/users/{admin}", nullptr},
        LastAdministratorCase{"erase", "POST", "/admin/users/{admin}/erase", json::object()}),
    [](const ::testing::TestParamInfo<LastAdministratorCase>& info) { return info.param.name; });

TEST_F(Accounts, TheAdministratorRoleCannotBeDemotedWhileItsHoldersAreTheOnlyAdministrators) {
    // Clearing is_admin on the admin role is refused while its holders are the only
    // administrators.
    const auto demoted = as_admin("PATCH", "/admin/roles/admin", {{"is_admin", false}});
    EXPECT_EQ(demoted.status, 409) << demoted.text;
    EXPECT_EQ(as_admin("GET", "/admin/roles").status, 200);
    // A second administrator role with one holder lets the admin role be demoted.
    const auto chief = make("/admin/roles", {{"name", "Chief"}, {"is_admin", true}});
    make_user("deputy", chief);
    EXPECT_EQ(as_admin("PATCH", "/admin/roles/admin", {{"is_admin", false}}).status, 200);
}

TEST_F(Accounts, ARoleStillHeldIsNotDeleted) {
    const auto analyst = make("/admin/roles", {{"name", "Analyst"}});
    const auto holder = make_user("holder", analyst);
    // Deleting a role that still has a holder is refused. Once the holder moves to member, the
    // role deletes with 204, and a second delete finds nothing.
    const auto refused = as_admin("DELETE", "/admin/roles/" + analyst);
    EXPECT_EQ(refused.status, 409) << refused.text;
    ASSERT_EQ(as_admin("PATCH", "/admin/users/" + holder, {{"role_id", "member"}}).status, 200);
    EXPECT_EQ(as_admin("DELETE", "/admin/roles/" + analyst).status, 204);
    EXPECT_EQ(as_admin("DELETE", "/admin/roles/" + analyst).status, 404);
}

TEST_F(Accounts, AHeldAccountIsNotErasedAndLiftingTheHoldAllowsIt) {
    const auto id = make_user("held");
    // Placing the hold answers with the account, its legal_hold now true.
    const auto placed = as_admin("POST", "/admin/users/" + id + "/legal-hold", {{"on", true}});
    ASSERT_EQ(placed.status, 200) << placed.text;
    EXPECT_EQ(placed.body.at("legal_hold"), true);
    const auto refused = as_admin("POST", "/admin/users/" + id + "/erase", json::object());
    EXPECT_EQ(refused.status, 409) << refused.text;
    // Signing in after the refused erase shows the account is still usable.
    server.sign_in("held", kAccountPassword);

    ASSERT_EQ(as_admin("POST", "/admin/users/" + id + "/legal-hold", {{"on", false}}).status, 200);
    // Lifting the hold lets erasure succeed. The account then vanishes from search, and its
    // password no longer signs in.
    EXPECT_EQ(as_admin("POST", "/admin/users/" + id + "/erase", json::object()).status, 204);
    EXPECT_EQ(as_admin("GET", "/admin/users?q=held").body.at("total"), 0);
    const auto signed_in = server.send_json("POST", "/api/v1/auth/login",
                                            {{"username", "held"}, {"password", kAccountPassword}});
    EXPECT_EQ(signed_in.status, 401) << signed_in.text;
}

// Deleting and erasing an account both take its stored files from the disk, its uploads and the
// files of its projects, and neither touches a held account or another account's files.
struct RemovalCase {
    std::string name;
    std::string method;
    std::string suffix;  // after /admin/users/{id}
    nlohmann::json body;
    bool held;
    int status;
};

std::ostream& operator<<(std::ostream& out, const RemovalCase& row) {
    return out << row.name;
}

class AccountRemoval : public AccountsFixture, public ::testing::TestWithParam<RemovalCase> {
  protected:
    // Signs in as the account and stores one attachment and one project file. Each holds text
    // naming the account, so stored_contents can tell whose files remain.
    void upload_as(const std::string& username) {
        const auto token = server.sign_in(username, kAccountPassword);
        const auto uploaded =
            server.send("POST", "/api/v1/attachments",
                        multipart({{"file", "notes.txt", "text/plain", "private to " + username}}),
                        form_headers(TestServer::bearer(token)));
        ASSERT_EQ(uploaded.status, 201) << uploaded.text;
        const auto project =
            server.send_json("POST", "/api/v1/projects", {{"name", "Plans of " + username}},
                             TestServer::bearer(token));
        ASSERT_EQ(project.status, 201) << project.text;
        const auto filed = server.send(
            "POST", "/api/v1/projects/" + project.body.at("id").get<std::string>() + "/files",
            multipart({{"files[]", "plan.md", "text/markdown", "project of " + username},
                       {"paths[]", "", "", "plan.md", true}}),
            form_headers(TestServer::bearer(token)));
        ASSERT_EQ(filed.status, 201) << filed.text;
    }

    // Reads every regular file under the attachments and knowledge folders of the data folder into
    // a set of contents. A folder not yet made is skipped, and equal contents collapse into one
    // entry.
    std::set<std::string> stored_contents() {
        std::set<std::string> found;
        for (const auto* folder : {"attachments", "knowledge"}) {
            const auto root = server.data_folder() / folder;
            if (!std::filesystem::exists(root)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
                if (!entry.is_regular_file()) continue;
                std::ifstream file(entry.path(), std::ios::binary);
                found.insert(std::string(std::istreambuf_iterator<char>(file), {}));
            }
        }
        return found;
    }
};

TEST_P(AccountRemoval, TakesOnlyTheAccountsFilesAndNothingWhileHeld) {
    const auto& row = GetParam();
    const auto id = make_user("leaver");
    make_user("stayer");
    upload_as("leaver");
    upload_as("stayer");
    const std::set<std::string> everything{"private to leaver", "private to stayer",
                                           "project of leaver", "project of stayer"};
    // Before removal all four files are on disk, which shows project files are also stored under
    // these folders.
    ASSERT_EQ(stored_contents(), everything);
    if (row.held) {
        ASSERT_EQ(as_admin("POST", "/admin/users/" + id + "/legal-hold", {{"on", true}}).status,
                  200);
    }
    const auto reply = as_admin(row.method, "/admin/users/" + id + row.suffix, row.body);
    EXPECT_EQ(reply.status, row.status) << reply.text;
    // Only a 204 counts as removal. Then only the stayer's two files may remain and the leaver
    // must be gone from search; after a 409, everything stays.
    const bool removed = row.status == 204;
    const std::set<std::string> left =
        removed ? std::set<std::string>{"private to stayer", "project of stayer"} : everything;
    EXPECT_EQ(stored_contents(), left);
    EXPECT_EQ(as_admin("GET", "/admin/users?q=leaver").body.at("total"), removed ? 0 : 1);
}

// Erase and delete are each run both with and without a hold.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountRemoval,
    ::testing::Values(RemovalCase{"erase", "POST", "/erase", nlohmann::json::object(), false, 204},
                      RemovalCase{"delete", "DELETE", "", nullptr, false, 204},
                      RemovalCase{"erase_while_held", "POST", "/erase", nlohmann::json::object(),
                                  true, 409},
                      RemovalCase{"delete_while_held", "DELETE", "", nullptr, true, 409}),
    [](const ::testing::TestParamInfo<RemovalCase>& info) { return info.param.name; });

TEST_F(Accounts, ResetPasswordNeedsEightCharactersAndEndsTheOldSessions) {
    const auto id = make_user("forgetful");
    const auto old_session = TestServer::bearer(server.sign_in("forgetful", kAccountPassword));
    const auto path = "/admin/users/" + id + "/reset-password";
    // Seven characters and eight blanks are refused; eight characters with a blank inside are
    // accepted with 204.
    EXPECT_EQ(as_admin("POST", path, {{"new_password", "seven77"}}).status, 422);
    EXPECT_EQ(as_admin("POST", path, {{"new_password", "        "}}).status, 422);
    EXPECT_EQ(as_admin("POST", path, {{"new_password", "eight 88"}}).status, 204);
    // The reset ends the session opened before it, and the old password no longer signs in.
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", old_session).status, 401);
    EXPECT_EQ(server
                  .send_json("POST", "/api/v1/auth/login",
                             {{"username", "forgetful"}, {"password", kAccountPassword}})
                  .status,
              401);
    // The new password does sign in.
    server.sign_in("forgetful", "eight 88");
}

TEST_F(Accounts, ADeactivatedAccountCannotSignInAndADepartmentDeleteKeepsItsMembers) {
    const auto risk = make("/admin/departments", {{"name", "Risk"}});
    const auto id = make_user("member1", "member", risk);
    // Risk is the only department, so its count is in the first item.
    EXPECT_EQ(as_admin("GET", "/admin/departments").body.at("items").at(0).at("users_count"), 1);
    ASSERT_EQ(as_admin("PATCH", "/admin/users/" + id, {{"is_active", false}}).status, 200);
    const auto refused = server.send_json(
        "POST", "/api/v1/auth/login", {{"username", "member1"}, {"password", kAccountPassword}});
    // Any status other than 200 counts as a refused sign-in.
    EXPECT_NE(refused.status, 200) << refused.text;

    // Deleting the department leaves its member in place with department null.
    ASSERT_EQ(as_admin("DELETE", "/admin/departments/" + risk).status, 204);
    const auto kept = as_admin("GET", "/admin/users?q=member1");
    EXPECT_TRUE(json_contains(kept.body, {{"items", {{{"department", nullptr}}}}})) << kept.text;
}

// Conversations begun and files uploaded on the day before, the day itself and the day after;
// the export of that one day holds exactly the middle ones.
TEST_F(Accounts, TheExportHoldsExactlyTheWindow) {
    const auto id = make_user("exporter");
    // One day in milliseconds, the unit of the test clock.
    constexpr Milliseconds kDay = 86'400'000;
    std::string middle_day;
    for (const std::string when : {"before", "inside", "after"}) {
        // The window's day is the first ten characters of the server time while the inside items
        // are made: the date part of the timestamp.
        if (when == "inside") middle_day = format_timestamp(server.now()).substr(0, 10);
        // A day later the previous sign-in has run out.
        const auto token = TestServer::bearer(server.sign_in("exporter", kAccountPassword));
        ASSERT_EQ(
            server.send_json("POST", "/api/v1/conversations", {{"title", when}}, token).status,
            201);
        ASSERT_EQ(server
                      .send("POST", "/api/v1/attachments",
                            multipart({{"file", when + ".txt", "text/plain", when + " bytes"}}),
                            form_headers(token))
                      .status,
                  201);
        // Each pass moves the clock a full day, so the three sets fall on three different days.
        server.advance_clock(kDay);
    }
    // The administrator's session ran out over those days, so it signs in again.
    admin = TestServer::bearer(server.sign_in("admin", kAdminPassword));
    const auto reply =
        as_admin("GET", "/admin/users/" + id + "/export?from=" + middle_day + "&to=" + middle_day);
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.header("Content-Type"), "application/zip");
    const auto entries = read_zip(reply.text);
    // Three entries: the account, its conversations, and that day's single file under files/.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries.at("files/inside.txt"), "inside bytes");
    const auto conversations = json::parse(entries.at("conversations.json"));
    ASSERT_EQ(conversations.size(), 1u) << conversations.dump();
    EXPECT_EQ(conversations.at(0).at("title"), "inside");
    EXPECT_EQ(json::parse(entries.at("account.json")).at("username"), "exporter");

    // Without a window all three files are exported, five entries in all.
    const auto everything = read_zip(as_admin("GET", "/admin/users/" + id + "/export").text);
    EXPECT_EQ(everything.size(), 5u);
    // A month of 13 is not a valid date, so the request is refused.
    EXPECT_EQ(as_admin("GET", "/admin/users/" + id + "/export?from=2026-13-01").status, 422);
}

}  // namespace
}  // namespace veyrak::standin::testing
