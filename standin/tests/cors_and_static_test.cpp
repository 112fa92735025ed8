// CORS for the desktop host's origin and configured origins only, and the built client served at
// "/".
#include <gtest/gtest.h>

#include <fstream>

#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

// Builds the headers a browser sends before a cross-origin POST that carries Authorization and
// Content-Type, so an allowed answer must name both of them in Access-Control-Allow-Headers.
httplib::Headers preflight(const std::string& origin) {
    return {{"Origin", origin},
            {"Access-Control-Request-Method", "POST"},
            {"Access-Control-Request-Headers", "authorization, content-type"}};
}

// One table row, holding the Origin value to send and whether the server should echo it back.
struct OriginCase {
    std::string origin;
    bool allowed;
};

class CorsOrigins : public ::testing::TestWithParam<OriginCase> {
  protected:
    // Before each case, adds one configured origin through the test settings route; the second
    // table row is allowed only because of this call.
    void SetUp() override {
        ASSERT_EQ(server
                      .send_json("PATCH", "/api/v1/_test/settings",
                                 {{"cors_allowed_origins", {"https://console.corp.internal"}}})
                      .status,
                  200);
    }
    TestServer server;
};

TEST_P(CorsOrigins, PreflightAndRequestEchoOnlyAllowedOrigins) {
    const auto& [origin, allowed] = GetParam();
    const auto answer = server.send("OPTIONS", "/api/v1/auth/login", "", preflight(origin));
    // Vary: Origin is expected on refused answers as well as allowed ones, because the answer's
    // headers change with the Origin value.
    EXPECT_EQ(answer.header("Vary"), "Origin");
    if (allowed) {
        EXPECT_EQ(answer.status, 204);
        EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), origin);
        EXPECT_NE(answer.header("Access-Control-Allow-Headers").find("Authorization"),
                  std::string::npos);
        EXPECT_NE(answer.header("Access-Control-Allow-Headers").find("Content-Type"),
                  std::string::npos);
        // PATCH must be listed even though the preflight asked only for POST, so the
        // allowed-methods list is not just an echo of the requested method.
        EXPECT_NE(answer.header("Access-Control-Allow-Methods").find("PATCH"), std::string::npos);
    } else {
        EXPECT_EQ(answer.status, 403);
        EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), "");
    }
    // A plain GET still answers 200 from any origin; only the Access-Control-Allow-Origin header
    // is held back for origins that are not allowed.
    const auto request = server.send("GET", "/api/v1/health", "", {{"Origin", origin}});
    EXPECT_EQ(request.status, 200);
    EXPECT_EQ(request.header("Access-Control-Allow-Origin"), allowed ? origin : "");
}

// Matching is exact: a longer host that starts with an allowed origin, an upper-case scheme and
// host, the literal "null" and a loopback address are all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, CorsOrigins,
    ::testing::Values(OriginCase{"veyrak://localhost", true},
                      OriginCase{"https://console.corp.internal", true},
                      OriginCase{"https://console.corp.internal.evil.example", false},
                      OriginCase{"veyrak://localhost.evil", false},
                      OriginCase{"VEYRAK://LOCALHOST", false}, OriginCase{"null", false},
                      OriginCase{"http://127.0.0.1:1", false}));

// Without a token, /auth/me answers 401, and that error answer still carries
// Access-Control-Allow-Origin so a browser can read it.
TEST(Cors, ErrorAnswersCarryTheHeadersToo) {
    TestServer server;
    const auto answer =
        server.send("GET", "/api/v1/auth/me", "", {{"Origin", "veyrak://localhost"}});
    EXPECT_EQ(answer.status, 401);
    EXPECT_EQ(answer.header("Access-Control-Allow-Origin"), "veyrak://localhost");
}

class StaticClient : public ::testing::Test {
  protected:
    // Writes six small client files under root, creating each file's parent folder first, and
    // returns root so the call can feed the server's member initializer.
    static std::filesystem::path write_client(const std::filesystem::path& root) {
        const std::pair<const char*, const char*> files[] = {
            {"index.html", "<!doctype html><title>Veyrak Pro</title>"},
            {"assets/app.js", "console.log(1)"},
            {"assets/app.css", "body{}"},
            {"manifest.webmanifest", "{}"},
            {"fonts/inter.woff2", "wOF2"},
            {"icon.svg", "<svg/>"},
        };
        for (const auto& [name, content] : files) {
            std::filesystem::create_directories((root / name).parent_path());
            std::ofstream(root / name) << content;
        }
        return root;
    }

    TemporaryFolder client;
    // Members are built in declaration order, so `client` exists, and its files are written,
    // before the server starts with that dist folder.
    TestServer server{{write_client(client.path() / "dist"), true}};
};

TEST_F(StaticClient, ServesFilesWithTheirTypesNoCacheAndOnlySameOriginFraming) {
    const std::pair<std::string, std::string> table[] = {
        {"/", "text/html"},
        {"/index.html", "text/html"},
        {"/assets/app.js", "text/javascript"},
        {"/assets/app.css", "text/css"},
        {"/manifest.webmanifest", "application/manifest+json"},
        {"/fonts/inter.woff2", "font/woff2"},
        {"/icon.svg", "image/svg+xml"},
    };
    // Every static path, including "/" itself, must carry its own content type, no-cache and a
    // frame-ancestors policy limited to the same origin.
    for (const auto& [path, type] : table) {
        const auto answer = server.send("GET", path);
        EXPECT_EQ(answer.status, 200) << path;
        EXPECT_EQ(answer.header("Content-Type"), type) << path;
        EXPECT_EQ(answer.header("Cache-Control"), "no-cache") << path;
        EXPECT_EQ(answer.header("Content-Security-Policy"), "frame-ancestors 'self'") << path;
    }
    // API answers are not pages and need no framing policy.
    EXPECT_EQ(server.send("GET", "/api/v1/health").header("Content-Security-Policy"), "");
    // "/" answers with the contents of index.html.
    EXPECT_EQ(server.send("GET", "/").text, "<!doctype html><title>Veyrak Pro</title>");
}

TEST_F(StaticClient, MissingFilesAndEscapesAre404AndTheApiStillAnswers) {
    // A missing file and each path that tries to climb out of the dist folder, including the
    // percent-encoded dot-dot form, must answer 404 rather than a file outside the client folder.
    for (const auto* path :
         {"/missing.js", "/../CMakeLists.txt", "/assets/../../etc/passwd", "/%2e%2e/etc/passwd"}) {
        EXPECT_EQ(server.send("GET", path).status, 404) << path;
    }
    // Serving the client at "/" must not hide the API routes.
    EXPECT_EQ(server.send("GET", "/api/v1/health").status, 200);
}

}  // namespace
}  // namespace veyrak::standin::testing
