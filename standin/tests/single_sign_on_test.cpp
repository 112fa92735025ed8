// Single sign-on through the stand-in's own page: pending until the page is answered, "done"
// exactly once, "error" when denied or expired, and the page itself asks for a real password.
#include <gtest/gtest.h>

#include "endpoint_table.hpp"
#include "store/sso_sessions_repository.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// The tests drive a sign-in session through its life over real HTTP: start_session creates it and
// splits the answer into a poll id for the client and a page key for the browser, poll reads its
// state, and open_page and answer_page act as the browser. Every test starts fresh sessions on the
// fixture's server, then checks which secret each route accepts and what the poll reports after an
// approval, a denial, a refused password or the clock passing the session lifetime. The table
// cases at the end cover an unknown, switched-off or missing provider, an unknown session and a
// page opened without any key.
struct Started {
    std::string session_id;  // the client polls with it
    std::string page_key;    // the browser opens the page with it
};

// The helpers all go through the fixture's single server, so the sessions a test starts stay
// visible to its later polls and page requests.
class SingleSignOn : public EndpointTable {
  protected:
    // Starts a session; checks that the authorize address points at this server's page and carries
    // a key of its own.
    Started start_session() {
        const auto created =
            server.send_json("POST", "/api/v1/auth/oidc/session", {{"provider_id", "oidc"}});
        EXPECT_EQ(created.status, 200) << created.text;
        const auto session_id = created.body.value("session_id", "");
        EXPECT_EQ(session_id.size(), 43u);  // 256 bits in unpadded base64
        EXPECT_EQ(created.body["expires_in"], 300);
        const std::string page_prefix = "http://127.0.0.1:" + std::to_string(server.port()) +
                                        "/api/v1/auth/oidc/authorize?key=";
        const auto address = created.body.value("authorize_url", "");
        EXPECT_TRUE(address.starts_with(page_prefix)) << address;
        // std::min keeps substr from throwing when the address is shorter than the prefix; the key
        // then comes out empty and the size check below fails instead of the test aborting.
        const auto page_key = address.substr(std::min(page_prefix.size(), address.size()));
        EXPECT_EQ(page_key.size(), 43u);
        // The two secrets must differ, otherwise anyone who saw the browser's address could also
        // poll for the token.
        EXPECT_NE(page_key, session_id);
        return {session_id, page_key};
    }

    Reply poll(const std::string& session_id) {
        return server.send("GET", "/api/v1/auth/oidc/session/" + session_id);
    }

    Reply open_page(const std::string& page_key) {
        return server.send("GET", "/api/v1/auth/oidc/authorize?key=" + page_key);
    }

    // Username and password default to empty, so a deny still posts all four form fields, just
    // with blank credentials.
    Reply answer_page(const std::string& page_key, const std::string& decision,
                      const std::string& username = "", const std::string& password = "") {
        httplib::Params form{{"key", page_key},
                             {"decision", decision},
                             {"username", username},
                             {"password", password}};
        // The explicit Content-Type makes send keep the form encoding; without it send would label
        // the non-empty body as JSON.
        return server.send("POST", "/api/v1/auth/oidc/authorize",
                           httplib::detail::params_to_query_str(form),
                           {{"Content-Type", "application/x-www-form-urlencoded"}});
    }
};

TEST_F(SingleSignOn, ApprovedSessionIsAnsweredDoneOnceWithAWorkingToken) {
    const auto session = start_session();
    // Before the page is answered the poll reports pending.
    EXPECT_TRUE(json_contains(poll(session.session_id).body, {{"status", "pending"}}));

    const auto page = open_page(session.page_key);
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.header("Content-Type"), "text/html; charset=utf-8");
    EXPECT_EQ(page.header("Referrer-Policy"), "no-referrer");
    // The page must ask for a real password and must not contain the poll id, so the client's
    // secret never reaches the browser.
    EXPECT_NE(page.text.find("name=\"password\""), std::string::npos);
    EXPECT_EQ(page.text.find(session.session_id), std::string::npos);

    const auto approved = answer_page(session.page_key, "approve", "member", kMemberPassword);
    EXPECT_EQ(approved.status, 200);
    EXPECT_NE(approved.text.find("You are signed in"), std::string::npos);

    const auto done = poll(session.session_id);
    ASSERT_EQ(done.status, 200) << done.text;
    // json_contains checks only the named members, so other fields in the answer or in user do not
    // fail the test.
    EXPECT_TRUE(json_contains(done.body, {{"status", "done"}, {"user", {{"username", "member"}}}}));
    const auto token = done.body.value("access_token", "");
    // The token is proven by using it on the account route and getting the same username back.
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(token)).body["username"],
              "member");

    // Once done has been read, the session is gone: the poll answers 404 and the page 410, so the
    // token is handed out a single time.
    EXPECT_EQ(poll(session.session_id).status, 404);
    EXPECT_EQ(open_page(session.page_key).status, 410);
}

// Whoever sees the browser's address holds the page key; the poll id must stay with the client.
TEST_F(SingleSignOn, ThePageAndThePollTakeOnlyTheirOwnSecret) {
    const auto session = start_session();
    // The poll id on the page routes is treated like no session at all, for opening, approving and
    // denying alike.
    EXPECT_EQ(open_page(session.session_id).status, 410);
    EXPECT_EQ(answer_page(session.session_id, "approve", "member", kMemberPassword).status, 410);
    EXPECT_EQ(answer_page(session.session_id, "deny").status, 410);
    // Those refused attempts must leave the session untouched.
    EXPECT_TRUE(json_contains(poll(session.session_id).body, {{"status", "pending"}}));
    // The page key is not a poll id, before approval or after it.
    EXPECT_EQ(poll(session.page_key).status, 404);
    ASSERT_EQ(answer_page(session.page_key, "approve", "member", kMemberPassword).status, 200);
    EXPECT_EQ(poll(session.page_key).status, 404);
    EXPECT_TRUE(json_contains(poll(session.session_id).body, {{"status", "done"}}));
}

TEST_F(SingleSignOn, WrongPasswordOnThePageKeepsTheSessionPending) {
    const auto session = start_session();
    // A wrong password answers 401 with a message on the page and decides nothing.
    const auto refused = answer_page(session.page_key, "approve", "member", "wrong");
    EXPECT_EQ(refused.status, 401);
    EXPECT_NE(refused.text.find("Incorrect username or password."), std::string::npos);
    // A correct password for the account named dormant is refused with 403, again without deciding
    // the session.
    EXPECT_EQ(answer_page(session.page_key, "approve", "dormant", kMemberPassword).status, 403);
    EXPECT_TRUE(json_contains(poll(session.session_id).body, {{"status", "pending"}}));
}

TEST_F(SingleSignOn, DeniedSessionAnswersError) {
    const auto session = start_session();
    EXPECT_EQ(answer_page(session.page_key, "deny").status, 200);
    const json denied = {{"status", "error"}, {"error", "Sign-in was denied."}};
    EXPECT_TRUE(json_contains(poll(session.session_id).body, denied));
    // Unlike done, the error answer stays readable on repeated polls.
    EXPECT_TRUE(json_contains(poll(session.session_id).body, denied));
    // A decided session cannot be approved afterwards.
    EXPECT_EQ(answer_page(session.page_key, "approve", "member", kMemberPassword).status, 410);
}

// One session is left pending and one is approved but never collected, so expiry is checked in
// both states.
TEST_F(SingleSignOn, SessionsExpire) {
    const auto pending = start_session();
    const auto approved = start_session();
    ASSERT_EQ(answer_page(approved.page_key, "approve", "member", kMemberPassword).status, 200);
    // Advancing by exactly the lifetime is enough: a session whose age reaches the lifetime
    // already counts as expired.
    server.advance_clock(kSsoSessionLifetime);
    const json expired = {{"status", "error"}, {"error", "The sign-in request expired."}};
    EXPECT_TRUE(json_contains(poll(pending.session_id).body, expired));
    // An approval that was not polled before the lifetime ran out is lost and reported as expired.
    EXPECT_TRUE(json_contains(poll(approved.session_id).body, expired));
    EXPECT_EQ(open_page(pending.page_key).status, 410);
    // An expired page can neither be opened nor answered.
    EXPECT_EQ(answer_page(pending.page_key, "approve", "member", kMemberPassword).status, 410);
}

// A plain fixture for the table cases; run and case_name come from EndpointTable.
class SingleSignOnEndpoints : public EndpointTable {};

TEST_P(SingleSignOnEndpoints, AnswersAsTheClientExpects) {
    run(GetParam());
}

// The switched-off case sends a valid provider id with sso_oidc_enabled set to false and gets the
// same 404 as an unknown provider, so the answer does not tell the two apart.
INSTANTIATE_TEST_SUITE_P(Table, SingleSignOnEndpoints,
                         ::testing::Values(EndpointCase{"unknown_provider",
                                                        "POST",
                                                        "/api/v1/auth/oidc/session",
                                                        R"({"provider_id":"other"})",
                                                        "",
                                                        nullptr,
                                                        404,
                                                        {{"detail", "Unknown sign-in provider"}}},
                                           EndpointCase{"provider_switched_off",
                                                        "POST",
                                                        "/api/v1/auth/oidc/session",
                                                        R"({"provider_id":"oidc"})",
                                                        "",
                                                        {{"sso_oidc_enabled", false}},
                                                        404,
                                                        {{"detail", "Unknown sign-in provider"}}},
                                           EndpointCase{"provider_missing",
                                                        "POST",
                                                        "/api/v1/auth/oidc/session",
                                                        "{}",
                                                        "",
                                                        nullptr,
                                                        422,
                                                        {{"detail",
                                                          {{{"loc", {"body", "provider_id"}},
                                                            {"type", "missing"},
                                                            {"msg", "Field required"}}}}}},
                                           EndpointCase{"unknown_session",
                                                        "GET",
                                                        "/api/v1/auth/oidc/session/no-such-session",
                                                        "",
                                                        "",
                                                        nullptr,
                                                        404,
                                                        {{"detail", "Unknown sign-in session"}}},
                                           EndpointCase{"page_without_session", "GET",
                                                        "/api/v1/auth/oidc/authorize", "", "",
                                                        nullptr, 410, nullptr}),
                         case_name);

}  // namespace
}  // namespace veyrak::standin::testing
