// Everything is kept across restarts: accounts, tokens, settings and the administrator (created
// only once).
#include <gtest/gtest.h>

#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

// Everything asserted after restart() is created before it: a new account, two tokens and a
// settings change. Each later check therefore passes only if that state outlived the restart.
TEST(Restart, KeepsUsersTokensAndSettings) {
    TestServer server;
    ASSERT_EQ(server.create_user({{"username", "kept"}, {"password", kMemberPassword}}).status,
              201);
    const auto token = server.sign_in("kept", kMemberPassword);
    const auto admin_token = server.sign_in("admin", kAdminPassword);
    ASSERT_EQ(
        server.send_json("PATCH", "/api/v1/_test/settings", {{"session_idle_minutes", 45}}).status,
        200);

    // Every value read from here on was made before this line. A pass means accounts, tokens and
    // the settings change survived the restart.
    server.restart();

    const auto me = server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(token));
    ASSERT_EQ(me.status, 200) << me.text;
    EXPECT_EQ(me.body["username"], "kept");
    // The 45 set through the test settings hook shows in the member's session. A default value
    // here would mean the setting was lost.
    EXPECT_EQ(me.body["session"]["idle_minutes"], 45);
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(admin_token)).status,
              200);
    // A fresh sign-in shows the stored password still checks after the restart, not only the
    // tokens issued before it.
    EXPECT_FALSE(server.sign_in("kept", kMemberPassword).empty());
}

// Both servers share one options object and data folder, so the second finds the administrator the
// first created. A fresh folder with an operator password reports no generated password either.
TEST(FirstAdministrator, IsCreatedOnceWithTheGivenOrAGeneratedPassword) {
    TemporaryFolder data;
    auto options = quick_options(data.path());
    {
        StandinServer first(options);
        ASSERT_TRUE(first.generated_admin_password());
        // The generated password must be at least 20 characters long.
        EXPECT_GE(first.generated_admin_password()->size(), 20u);
    }
    {
        StandinServer second(options);
        // The second server on the same folder does not create the administrator again, so it
        // reports no password.
        EXPECT_FALSE(second.generated_admin_password());
    }
    TemporaryFolder other;
    options.data_folder = other.path();
    options.admin_password = "chosen by the operator";
    StandinServer chosen(options);
    EXPECT_FALSE(chosen.generated_admin_password());
}

TEST(FirstAdministrator, GeneratedPasswordSignsIn) {
    TemporaryFolder data;
    auto options = quick_options(data.path());
    StandinServer server(options);
    const auto port = server.bind();
    // serve() runs on its own thread, and the requests below are sent from this one while it
    // serves.
    std::thread serving([&] { server.serve(); });
    httplib::Client client("127.0.0.1", port);
    const auto wrong = client.Post(
        "/api/v1/auth/login", R"({"username":"admin","password":"admin"})", "application/json");
    const auto right = client.Post(
        "/api/v1/auth/login",
        nlohmann::json{{"username", "admin"}, {"password", *server.generated_admin_password()}}
            .dump(),
        "application/json");
    // Stopping and joining before any ASSERT matters. A failed assertion would return with the
    // thread still joinable, and destroying a joinable std::thread terminates the process.
    server.stop();
    serving.join();
    ASSERT_TRUE(wrong && right);
    EXPECT_EQ(wrong->status, 401);
    EXPECT_EQ(right->status, 200);
}

}  // namespace
}  // namespace veyrak::standin::testing
