// The bearer-token check: which Authorization headers count, and the 403 that holds other requests
// back while a password change is pending.
#include "routes/current_user.hpp"

#include <gtest/gtest.h>

#include "store/migrations.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

// Fixed clock value in milliseconds, used when users are created, when tokens are issued and by
// the services clock, so all timestamps agree.
constexpr Milliseconds kNow = 1'800'000'000'000;

class RequireUser : public ::testing::Test {
  protected:
    // Every user gets the password "password"; only the username and the must-change-password flag
    // differ between callers.
    UserRecord add_user(const std::string& username, bool must_change_password) {
        return users.create(
            {username, username, hasher.hash("password"), false, true, must_change_password}, kNow);
    }

    // Runs the check for a request with `authorization` (none when empty); returns the status it
    // answered, or 0 when the request may go on.
    int check(const std::string& authorization, PendingPasswordChange pending) {
        httplib::Request request;
        if (!authorization.empty()) request.set_header("Authorization", authorization);
        httplib::Response response;
        const std::string no_body;
        Exchange exchange{request, response, no_body};
        const auto signed_in = require_user(exchange, services, pending);
        if (signed_in) return 0;
        // Keeps the error's "detail" field so tests can check the message as well as the status.
        last_detail = nlohmann::json::parse(response.body).value("detail", "");
        return response.status;
    }

    TemporaryFolder folder;
    Database database{folder.path() / "db"};
    // Held as a member so that migrations run during construction, before the repositories
    // declared below are built on the same database.
    int schema_version = apply_migrations(database, migration_files());
    UsersRepository users{database};
    TokensRepository tokens{database};
    SsoSessionsRepository sso_sessions{database};
    SettingsRepository settings{database};
    // The cheap cost keeps hashing fast in tests.
    PasswordHasher hasher{PasswordCost::cheap};
    StreamSlots streams{1};
    ConversationsRepository conversations{database};
    ChatScripts chat_scripts;
    // The same hasher fills both hasher slots, and the clock always returns kNow.
    Services services{users,
                      tokens,
                      sso_sessions,
                      settings,
                      hasher,
                      hasher,
                      streams,
                      StreamOptions{},
                      conversations,
                      chat_scripts,
                      [] { return kNow; },
                      ""};
    std::string last_detail;
};

TEST_F(RequireUser, AcceptsOnlyABearerTokenThatWasIssued) {
    const auto token = tokens.issue(add_user("member", false).id, kNow);
    // The scheme name is compared without regard to case, but an empty token, a missing or doubled
    // space, another scheme, a trailing extra character or a bare token must each answer 401.
    const std::pair<std::string, int> table[] = {
        {"Bearer " + token, 0},    {"bearer " + token, 0},
        {"BEARER " + token, 0},    {"", 401},
        {"Bearer ", 401},          {"Bearer", 401},
        {"Basic " + token, 401},   {"Bearer " + token + "x", 401},
        {"Bearer  " + token, 401}, {token, 401},
    };
    for (const auto& [header, status] : table) {
        EXPECT_EQ(check(header, PendingPasswordChange::refused), status) << header;
    }
}

// A user flagged to change their password is refused with 403 and a fixed detail, unless the
// caller passes PendingPasswordChange::allowed.
TEST_F(RequireUser, PendingPasswordChangeHoldsBackAllButTheAllowedRequests) {
    const auto token = tokens.issue(add_user("renewal", true).id, kNow);
    EXPECT_EQ(check("Bearer " + token, PendingPasswordChange::refused), 403);
    EXPECT_EQ(last_detail, "Password change required");
    EXPECT_EQ(check("Bearer " + token, PendingPasswordChange::allowed), 0);
}

}  // namespace
}  // namespace veyrak::standin::testing
