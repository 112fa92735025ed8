// The access check: which Authorization headers count, and how the route's access and the account's
// state decide between going on, 401 and 403.
#include "routes/access_gate.hpp"

#include <gtest/gtest.h>

#include "store/migrations.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

// A fixed instant, used both to issue tokens and as the services' clock, so tokens are judged at
// the moment they were issued.
constexpr Milliseconds kNow = 1'800'000'000'000;
// Both values are kept apart from HTTP statuses, so a single int tells whether the request went on
// and whether a caller was attached.
constexpr int kPassed = 0;
constexpr int kPassedWithoutCaller = 1;

class AccessGate : public ::testing::Test {
  protected:
    // Fields are positional in NewUser: username, display name, hash, is_admin false, is_active
    // true, then must_change_password.
    UserRecord add_user(const std::string& username, bool must_change_password) {
        return users.create(
            {username, username, hasher.hash("password"), false, true, must_change_password}, kNow);
    }

    // Runs the check for a request with `authorization` (none when empty); returns the status it
    // answered, or kPassed / kPassedWithoutCaller when the request went on.
    int check(const std::string& authorization, Access access) {
        httplib::Request request;
        if (!authorization.empty()) request.set_header("Authorization", authorization);
        httplib::Response response;
        const std::string no_body;
        Exchange exchange{request, response, no_body};
        std::optional<int> passed;
        // The continuation runs only when the gate lets the request through. Otherwise the gate
        // has written its answer into the response.
        check_access(
            exchange, access,
            [&](Exchange& next) { passed = next.caller ? kPassed : kPassedWithoutCaller; },
            services);
        if (passed) return *passed;
        // A refusal is expected to carry a JSON body; its detail is kept for the table tests to
        // compare.
        last_detail = nlohmann::json::parse(response.body).value("detail", "");
        return response.status;
    }

    // Members are built in declaration order: the folder before the database, and the migrations
    // before any repository is used in a test.
    TemporaryFolder folder;
    Database database{folder.path() / "db"};
    int schema_version = apply_migrations(database, migration_files());
    UsersRepository users{database};
    TokensRepository tokens{database};
    SsoSessionsRepository sso_sessions{database};
    SettingsRepository settings{database};
    PasswordHasher hasher{PasswordCost::cheap};
    StreamSlots streams{1};
    ConversationsRepository conversations{database};
    ArtifactsRepository artifacts{database};
    ChatScripts chat_scripts;
    AttachmentsRepository attachments{database};
    AttachmentFiles attachment_files{folder.path() / "attachments"};
    PasswordCheck password_check{users, hasher};
    // The clock lambda returns kNow, so every check in these tests sees the same instant as token
    // issue.
    Services services{users,
                      tokens,
                      sso_sessions,
                      settings,
                      hasher,
                      hasher,
                      password_check,
                      streams,
                      StreamOptions{},
                      conversations,
                      chat_scripts,
                      attachments,
                      attachment_files,
                      kDefaultAttachmentLimit,
                      [] { return kNow; },
                      "",
                      artifacts};
    std::string last_detail;
};

// The scheme is matched without regard to letter case. It must be followed by exactly one space
// and then a token that was issued unchanged; a missing scheme, another scheme, an extra character
// or a double space all answer 401.
TEST_F(AccessGate, AcceptsOnlyABearerTokenThatWasIssued) {
    const auto token = tokens.issue(add_user("member", false).id, kNow);
    const std::pair<std::string, int> table[] = {
        {"Bearer " + token, kPassed},
        {"bearer " + token, kPassed},
        {"BEARER " + token, kPassed},
        {"", 401},
        {"Bearer ", 401},
        {"Bearer", 401},
        {"Basic " + token, 401},
        {"Bearer " + token + "x", 401},
        {"Bearer  " + token, 401},
        {token, 401},
    };
    for (const auto& [header, status] : table) {
        EXPECT_EQ(check(header, Access::member), status) << header;
    }
}

TEST_F(AccessGate, DecidesByTheRoutesAccessAndTheAccount) {
    const auto member = tokens.issue(add_user("member", false).id, kNow);
    const auto renewal = tokens.issue(add_user("renewal", true).id, kNow);
    auto dormant_user = add_user("dormant", false);
    const auto dormant = tokens.issue(dormant_user.id, kNow);
    // The account is switched off directly in the table after its token was issued. A token for an
    // inactive account is then refused with 401 even where a pending password change is allowed.
    database.connection()
        .prepare("UPDATE users SET is_active = 0 WHERE id = ?")
        .bind(1, dormant_user.id)
        .run();
    const auto admin = tokens.issue(
        users.create({"chief", "chief", hasher.hash("password"), true, true, false}, kNow).id,
        kNow);
    struct Row {
        std::string token;
        Access access;
        int status;
        std::string detail;
    };
    // An account that must change its password gets 403 everywhere except
    // member_pending_change_allowed. Access::none and Access::capability go on without attaching a
    // caller, with or without a token.
    const Row table[] = {
        {member, Access::member, kPassed, ""},
        {member, Access::member_pending_change_allowed, kPassed, ""},
        {member, Access::administrator, 403, "Administrator access required"},
        {renewal, Access::member, 403, "Password change required"},
        {renewal, Access::administrator, 403, "Password change required"},
        {renewal, Access::member_pending_change_allowed, kPassed, ""},
        {dormant, Access::member_pending_change_allowed, 401,
         "The session has expired or is not valid."},
        {admin, Access::administrator, kPassed, ""},
        {admin, Access::member, kPassed, ""},
        {"", Access::administrator, 401, "Not authenticated"},
        {"", Access::none, kPassedWithoutCaller, ""},
        {"", Access::capability, kPassedWithoutCaller, ""},
        {admin, Access::none, kPassedWithoutCaller, ""},
    };
    for (const auto& row : table) {
        // A passing row leaves the response untouched, so the previous row's detail would
        // otherwise remain.
        last_detail.clear();
        const auto header = row.token.empty() ? "" : "Bearer " + row.token;
        EXPECT_EQ(check(header, row.access), row.status) << static_cast<int>(row.access);
        EXPECT_EQ(last_detail, row.detail) << static_cast<int>(row.access);
    }
}

}  // namespace
}  // namespace veyrak::standin::testing
