// Health, sign-in methods, password sign-in, the current user and the password change, as endpoint
// tables, plus the lockout and token expiry that need the clock.
#include <gtest/gtest.h>

#include "endpoint_table.hpp"
#include "store/tokens_repository.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Builds the login request as JSON; the flow tests pass it straight to send_json, while the table
// rows take it as text through login_text.
json login_body(const std::string& username, const std::string& password) {
    return {{"username", username}, {"password", password}};
}

// Table rows carry their body as a string, so this serialises login_body for them.
std::string login_text(const std::string& username, const std::string& password) {
    return login_body(username, password).dump();
}

// Settings that turn password sign-in off. The rows that use it show members are then refused with
// 403 while the admin still signs in, so the admin account keeps a way in.
const json kLocalOff = {{"auth_local_enabled", false}};
const json kMissing = {{"type", "missing"}};

// Adds nothing to EndpointTable; it gives the table of rows below its own suite name in the test
// report.
class AuthEndpoints : public EndpointTable {};

// Each row goes through EndpointTable::run. The rows fix orderings the client relies on. A
// deactivated account with a wrong password gets 401, not 403, so the deactivation shows only to
// someone who gave the right password. With sign-in off, a wrong admin password is still an
// ordinary 401. A username in any case signs in, and the answer carries the stored lowercase form.
TEST_P(AuthEndpoints, AnswersAsTheClientExpects) {
    run(GetParam());
}

// Row fields in order: case name, method, path, body text, caller, settings applied first (nullptr
// for none), expected status, and the fields the answer must hold, with json::object() checking
// the status only. A caller of "forged" gets the same expiry text a lapsed token gets. Validation
// errors list each bad field in body order, username before password. The new password needs 12
// characters, so "short" (5) is refused with 422 before the old one is compared. A new password
// equal to the old one is refused with 400.
INSTANTIATE_TEST_SUITE_P(
    Table, AuthEndpoints,
    ::testing::Values(
        EndpointCase{"health",
                     "GET",
                     "/api/v1/health",
                     "",
                     "",
                     nullptr,
                     200,
                     {{"status", "ok"}, {"version", "0.1.0-standin"}}},
        EndpointCase{"providers_default",
                     "GET",
                     "/api/v1/auth/providers",
                     "",
                     "",
                     nullptr,
                     200,
                     {{"local", true},
                      {"ldap", false},
                      {"oidc", {{{"id", "oidc"}, {"name", "Stand-in SSO"}}}}}},
        EndpointCase{"providers_configured",
                     "GET",
                     "/api/v1/auth/providers",
                     "",
                     "",
                     {{"auth_local_enabled", false},
                      {"sso_ldap_enabled", true},
                      {"sso_oidc_enabled", false}},
                     200,
                     {{"local", false}, {"ldap", true}, {"oidc", json::array()}}},
        EndpointCase{"login_good",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("member", kMemberPassword),
                     "",
                     nullptr,
                     200,
                     {{"must_change_password", false},
                      {"user",
                       {{"username", "member"},
                        {"display_name", "member person"},
                        {"role", {{"id", "member"}, {"is_admin", false}}},
                        {"session", {{"idle_minutes", 0}}}}}}},
        EndpointCase{"login_username_any_case",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("MEMBER", kMemberPassword),
                     "",
                     nullptr,
                     200,
                     {{"user", {{"username", "member"}}}}},
        EndpointCase{"login_must_change",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("renewal", kMemberPassword),
                     "",
                     nullptr,
                     200,
                     {{"must_change_password", true}}},
        EndpointCase{"login_idle_minutes",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("member", kMemberPassword),
                     "",
                     {{"session_idle_minutes", 30}},
                     200,
                     {{"user", {{"session", {{"idle_minutes", 30}}}}}}},
        EndpointCase{"login_wrong_password",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("member", "wrong"),
                     "",
                     nullptr,
                     401,
                     {{"detail", "Incorrect username or password"}}},
        EndpointCase{"login_unknown_user",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("nobody", kMemberPassword),
                     "",
                     nullptr,
                     401,
                     {{"detail", "Incorrect username or password"}}},
        EndpointCase{"login_inactive_user",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("dormant", kMemberPassword),
                     "",
                     nullptr,
                     403,
                     {{"detail", "This account is deactivated."}}},
        EndpointCase{"login_inactive_user_wrong_password", "POST", "/api/v1/auth/login",
                     login_text("dormant", "wrong"), "", nullptr, 401, json::object()},
        EndpointCase{"login_local_off_member",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("member", kMemberPassword),
                     "",
                     kLocalOff,
                     403,
                     {{"detail", "Password sign-in is disabled. Use your organisation account."}}},
        EndpointCase{"login_local_off_admin",
                     "POST",
                     "/api/v1/auth/login",
                     login_text("admin", kAdminPassword),
                     "",
                     kLocalOff,
                     200,
                     {{"user", {{"username", "admin"}, {"role", {{"is_admin", true}}}}}}},
        EndpointCase{"login_local_off_admin_wrong_password", "POST", "/api/v1/auth/login",
                     login_text("admin", "wrong"), "", kLocalOff, 401, json::object()},
        EndpointCase{
            "login_missing_fields",
            "POST",
            "/api/v1/auth/login",
            "{}",
            "",
            nullptr,
            422,
            {{"detail",
              {{{"loc", {"body", "username"}}, {"msg", "Field required"}, {"type", "missing"}},
               {{"loc", {"body", "password"}}, {"msg", "Field required"}, {"type", "missing"}}}}}},
        EndpointCase{"login_wrong_types",
                     "POST",
                     "/api/v1/auth/login",
                     R"({"username":7,"password":["x"]})",
                     "",
                     nullptr,
                     422,
                     {{"detail",
                       {{{"loc", {"body", "username"}},
                         {"msg", "Input should be a valid string"},
                         {"type", "string_type"}},
                        {{"loc", {"body", "password"}},
                         {"msg", "Input should be a valid string"},
                         {"type", "string_type"}}}}}},
        EndpointCase{"me_without_token",
                     "GET",
                     "/api/v1/auth/me",
                     "",
                     "",
                     nullptr,
                     401,
                     {{"detail", "Not authenticated"}}},
        EndpointCase{"me_forged_token",
                     "GET",
                     "/api/v1/auth/me",
                     "",
                     "forged",
                     nullptr,
                     401,
                     {{"detail", "The session has expired or is not valid."}}},
        EndpointCase{"me_signed_in",
                     "GET",
                     "/api/v1/auth/me",
                     "",
                     "member",
                     nullptr,
                     200,
                     {{"username", "member"}, {"is_active", true}, {"department", nullptr}}},
        EndpointCase{"me_while_password_change_pending",
                     "GET",
                     "/api/v1/auth/me",
                     "",
                     "renewal",
                     nullptr,
                     200,
                     {{"username", "renewal"}, {"must_change_password", true}}},
        EndpointCase{"change_password_wrong_old",
                     "POST",
                     "/api/v1/auth/change-password",
                     R"({"old_password":"wrong","new_password":"a brand new secret"})",
                     "member",
                     nullptr,
                     400,
                     {{"detail", "The current password is incorrect."}}},
        EndpointCase{"change_password_too_short",
                     "POST",
                     "/api/v1/auth/change-password",
                     json{{"old_password", kMemberPassword}, {"new_password", "short"}}.dump(),
                     "member",
                     nullptr,
                     422,
                     {{"detail",
                       {{{"loc", {"body", "new_password"}},
                         {"type", "string_too_short"},
                         {"msg", "String should have at least 12 characters"}}}}}},
        EndpointCase{
            "change_password_same_as_old",
            "POST",
            "/api/v1/auth/change-password",
            json{{"old_password", kMemberPassword}, {"new_password", kMemberPassword}}.dump(),
            "member",
            nullptr,
            400,
            {{"detail", "The new password must differ from the current one."}}},
        EndpointCase{"change_password_missing_field",
                     "POST",
                     "/api/v1/auth/change-password",
                     json{{"old_password", kMemberPassword}}.dump(),
                     "member",
                     nullptr,
                     422,
                     {{"detail",
                       {{{"loc", {"body", "new_password"}},
                         {"msg", "Field required"},
                         {"type", "missing"}}}}}},
        EndpointCase{"change_password_without_token", "POST", "/api/v1/auth/change-password",
                     R"({"old_password":"a","new_password":"b"})", "", nullptr, 401,
                     json::object()}),
    case_name);

// Plain fixture over EndpointTable for the checks that need several requests in sequence or the
// server's clock, using its server member directly.
class AuthFlows : public EndpointTable {};

TEST_F(AuthFlows, ChangedPasswordReplacesTheOldOneAndEndsOtherSessions) {
    // A second session is opened before the change so the test can see that the change ends it
    // while the session that made the change stays valid.
    const auto other_session = server.sign_in("renewal", kMemberPassword);
    const auto token = server.sign_in("renewal", kMemberPassword);
    // The new password has non-ASCII characters and is 20 characters long, so it passes the
    // 12-character rule. The login below must accept it exactly as sent.
    const auto changed = server.send_json(
        "POST", "/api/v1/auth/change-password",
        {{"old_password", kMemberPassword}, {"new_password", "Ünïcode passphrase ✓"}},
        TestServer::bearer(token));
    // 204 means no body. ASSERT stops here so the following checks never run against an unchanged
    // password.
    ASSERT_EQ(changed.status, 204) << changed.text;

    // The old password must be refused at once after the change.
    EXPECT_EQ(server.send_json("POST", "/api/v1/auth/login", login_body("renewal", kMemberPassword))
                  .status,
              401);
    const auto renewed = server.send_json("POST", "/api/v1/auth/login",
                                          login_body("renewal", "Ünïcode passphrase ✓"));
    EXPECT_EQ(renewed.status, 200);
    // The renewal account starts with must_change_password true, as the table's login row shows. A
    // successful change clears it.
    EXPECT_EQ(renewed.body["must_change_password"], false);
    // The session that made the change keeps working…
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(token)).status, 200);
    // …while the session opened before it no longer does.
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(other_session)).status,
              401);
}

TEST_F(AuthFlows, TokenExpiresAfterItsLifetime) {
    const auto token = server.sign_in("member", kMemberPassword);
    // The clock counts milliseconds, as the lockout test's 2 * 60'000 for two minutes shows. This
    // step leaves the token one second short of its lifetime, so it must still work.
    server.advance_clock(kTokenLifetime - 1000);
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(token)).status, 200);
    // Adding 2000 more puts the clock one second past the lifetime, which is enough to make the
    // token expire.
    server.advance_clock(2000);
    const auto expired = server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(token));
    EXPECT_EQ(expired.status, 401);
    // An expired token gets the same text as a forged one, so the answer never tells the two cases
    // apart.
    EXPECT_EQ(expired.body["detail"], "The session has expired or is not valid.");
}

TEST_F(AuthFlows, TokenOfARemovedAccountStopsWorking) {
    const auto token = server.sign_in("member", kMemberPassword);
    // After the test-only reset, the token signed in before it must no longer resolve to an
    // account.
    ASSERT_EQ(server.send("POST", "/api/v1/_test/reset", "{}").status, 204);
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(token)).status, 401);
}

TEST_F(AuthFlows, LockoutAfterTheConfiguredFailuresAndItsEnd) {
    // The limit is three failures and the lock lasts two minutes. ASSERT stops the test if the
    // settings are not taken.
    ASSERT_EQ(server
                  .send_json("PATCH", "/api/v1/_test/settings",
                             {{"auth_lockout_attempts", 3}, {"auth_lockout_minutes", 2}})
                  .status,
              200);
    // Runs for attempts 1 and 2 only. Both of those failures answer 401, and the third request
    // below is the one that reaches the limit.
    for (int attempt = 1; attempt < 3; ++attempt) {
        EXPECT_EQ(
            server.send_json("POST", "/api/v1/auth/login", login_body("member", "wrong")).status,
            401);
    }
    // The failure that reaches the limit answers 423 itself, rather than the request after it.
    const auto locked =
        server.send_json("POST", "/api/v1/auth/login", login_body("member", "wrong"));
    ASSERT_EQ(locked.status, 423) << locked.text;
    const auto until = locked.body["locked_until"].get<std::string>();
    // The lock ends 2 × 60 000 ms = 120 000 ms after the third failure. Exact equality relies on
    // the clock not moving between that failure and now().
    EXPECT_EQ(until, format_timestamp(server.now() + 2 * 60'000));
    // This compares text. It orders like the times only if format_timestamp writes fixed-width
    // fields.
    EXPECT_GT(until, format_timestamp(server.now()));

    // While locked even the right password is refused, with the same end.
    const auto still =
        server.send_json("POST", "/api/v1/auth/login", login_body("member", kMemberPassword));
    EXPECT_EQ(still.status, 423);
    // A refused sign-in while locked does not push the end of the lock further out.
    EXPECT_EQ(still.body["locked_until"], until);
    // Other accounts are not affected.
    EXPECT_EQ(server.send_json("POST", "/api/v1/auth/login", login_body("renewal", kMemberPassword))
                  .status,
              200);

    // After exactly two minutes the lock is over, so the end given in locked_until is itself no
    // longer locked.
    server.advance_clock(2 * 60'000);
    EXPECT_EQ(server.send_json("POST", "/api/v1/auth/login", login_body("member", kMemberPassword))
                  .status,
              200);
}

TEST_F(AuthFlows, SuccessfulSignInResetsTheFailureCount) {
    // With a limit of two, the second wrong password would answer 423 if the success between them
    // had not reset the count. The final 401 therefore proves the reset happened.
    ASSERT_EQ(
        server.send_json("PATCH", "/api/v1/_test/settings", {{"auth_lockout_attempts", 2}}).status,
        200);
    EXPECT_EQ(server.send_json("POST", "/api/v1/auth/login", login_body("member", "wrong")).status,
              401);
    EXPECT_EQ(server.send_json("POST", "/api/v1/auth/login", login_body("member", kMemberPassword))
                  .status,
              200);
    EXPECT_EQ(server.send_json("POST", "/api/v1/auth/login", login_body("member", "wrong")).status,
              401);
}

TEST_F(AuthFlows, LockoutOffWhenAttemptsIsZero) {
    // A limit of 0 turns lockout off.
    ASSERT_EQ(
        server.send_json("PATCH", "/api/v1/_test/settings", {{"auth_lockout_attempts", 0}}).status,
        200);
    // Eight failures, well past any small limit, all stay 401, and the right password then still
    // works.
    for (int attempt = 0; attempt < 8; ++attempt) {
        EXPECT_EQ(
            server.send_json("POST", "/api/v1/auth/login", login_body("member", "wrong")).status,
            401);
    }
    EXPECT_EQ(server.send_json("POST", "/api/v1/auth/login", login_body("member", kMemberPassword))
                  .status,
              200);
}

}  // namespace
}  // namespace veyrak::standin::testing
