// Malformed, mistyped and oversized requests get a 4xx with a clear detail, and the server keeps
// answering.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

class HostileBodies : public EndpointTable {};

TEST_P(HostileBodies, AreRefusedWithADetail) {
    run(GetParam());
    EXPECT_EQ(server.send("GET", "/api/v1/health").status, 200);
}

const json kNotJson = {{"detail", "The request body is not valid JSON (at byte 1)."}};
const json kNotObject = {{"detail", "The request body must be a JSON object."}};
const json kNoBody = {{"detail", "The request needs a JSON object body."}};

INSTANTIATE_TEST_SUITE_P(
    Table, HostileBodies,
    ::testing::Values(
        EndpointCase{"login_not_json", "POST", "/api/v1/auth/login", "username=admin", "", nullptr,
                     400, kNotJson},
        EndpointCase{"login_truncated",
                     "POST",
                     "/api/v1/auth/login",
                     R"({"username":"admin",)",
                     "",
                     nullptr,
                     400,
                     {{"detail", "The request body is not valid JSON (at byte 21)."}}},
        EndpointCase{"login_array", "POST", "/api/v1/auth/login", R"(["admin","x"])", "", nullptr,
                     400, kNotObject},
        EndpointCase{"login_string", "POST", "/api/v1/auth/login", R"("admin")", "", nullptr, 400,
                     kNotObject},
        EndpointCase{"login_empty", "POST", "/api/v1/auth/login", "", "", nullptr, 400, kNoBody},
        EndpointCase{"login_bad_utf8", "POST", "/api/v1/auth/login",
                     "{\"username\":\"\xff\xfe\",\"password\":\"x\"}", "", nullptr, 400,
                     json::object()},
        EndpointCase{"login_null_fields",
                     "POST",
                     "/api/v1/auth/login",
                     R"({"username":null,"password":null})",
                     "",
                     nullptr,
                     422,
                     {{"detail", {{{"type", "missing"}}, {{"type", "missing"}}}}}},
        EndpointCase{"login_nested_deeply", "POST", "/api/v1/auth/login",
                     std::string(5000, '[') + std::string(5000, ']'), "", nullptr, 400, kNotObject},
        EndpointCase{"change_password_not_json",
                     "POST",
                     "/api/v1/auth/change-password",
                     "{",
                     "member",
                     nullptr,
                     400,
                     {{"detail", "The request body is not valid JSON (at byte 2)."}}},
        EndpointCase{"change_password_wrong_types",
                     "POST",
                     "/api/v1/auth/change-password",
                     R"({"old_password":true,"new_password":{}})",
                     "member",
                     nullptr,
                     422,
                     {{"detail",
                       {{{"loc", {"body", "old_password"}}, {"type", "string_type"}},
                        {{"loc", {"body", "new_password"}}, {"type", "string_type"}}}}}},
        EndpointCase{"sso_wrong_type",
                     "POST",
                     "/api/v1/auth/oidc/session",
                     R"({"provider_id":1})",
                     "",
                     nullptr,
                     422,
                     {{"detail", {{{"type", "string_type"}}}}}},
        EndpointCase{
            "settings_unknown_and_mistyped",
            "PATCH",
            "/api/v1/_test/settings",
            R"({"auth_lockout_attempts":"five","no_such_key":1,"auth_lockout_minutes":-1})",
            "",
            nullptr,
            422,
            {{"detail",
              {{{"loc", {"body", "auth_lockout_attempts"}}},
               {{"loc", {"body", "auth_lockout_minutes"}}},
               {{"loc", {"body", "no_such_key"}}, {"msg", "is not a known setting"}}}}}},
        EndpointCase{"user_hook_wrong_types",
                     "POST",
                     "/api/v1/_test/users",
                     R"({"username":"x","password":"y","is_admin":"yes"})",
                     "",
                     nullptr,
                     422,
                     {{"detail", {{{"loc", {"body", "is_admin"}}, {"type", "bool_type"}}}}}},
        EndpointCase{"user_hook_duplicate",
                     "POST",
                     "/api/v1/_test/users",
                     R"({"username":"Member","password":"y"})",
                     "",
                     nullptr,
                     409,
                     {{"detail", "A user with this username already exists"}}},
        EndpointCase{"unknown_route",
                     "GET",
                     "/api/v1/no/such/route",
                     "",
                     "",
                     nullptr,
                     404,
                     {{"detail", "Not Found"}}}),
    case_name);

// Uploads `total` bytes as 1 MiB chunks over a plain socket, reading the answer as soon as one
// arrives (as browsers and curl do), and returns what the server answered.
std::string send_chunked_upload(int port, size_t total) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return "";
    const std::string head =
        "POST /api/v1/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
        "Transfer-Encoding: chunked\r\n\r\n";
    const std::string chunk = "100000\r\n" + std::string(1u << 20, 'x') + "\r\n";
    std::string answer;
    bool writing = ::send(socket, head.data(), head.size(), MSG_NOSIGNAL) > 0;
    for (size_t sent = 0;;) {
        if (writing && sent < total) {
            writing = ::send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) > 0;
            sent += 1u << 20;
        }
        pollfd readable{socket, POLLIN, 0};
        if (::poll(&readable, 1, writing && sent < total ? 0 : 5000) > 0) {
            char buffer[4096];
            const auto size = ::recv(socket, buffer, sizeof buffer, 0);
            if (size <= 0) break;
            answer.append(buffer, static_cast<size_t>(size));
            writing =
                false;  // the server has answered: read the rest of its answer until it closes
        } else if (!writing || sent >= total) {
            break;
        }
    }
    ::close(socket);
    return answer;
}

TEST(OversizedBodies, AreRefusedWith413AndTheServerKeepsAnswering) {
    TestServer server;
    const std::string thirty_megabytes(30u << 20, 'x');
    const auto plain = server.send("POST", "/api/v1/auth/login", thirty_megabytes);
    EXPECT_EQ(plain.status, 413);
    EXPECT_EQ(plain.body["detail"], "The request body is larger than the limit of 24 MiB.");

    // A chunked body has no length to check up front; the reader stops at the limit instead.
    const auto chunked = send_chunked_upload(server.port(), 30u << 20);
    EXPECT_TRUE(chunked.starts_with("HTTP/1.1 413")) << chunked.substr(0, 200);
    EXPECT_NE(chunked.find("The request body is larger than the limit of 24 MiB."),
              std::string::npos);

    EXPECT_EQ(server.send("GET", "/api/v1/health").status, 200);
}

TEST(TestHooks, AreAbsentUnlessEnabled) {
    TestServer server{{std::nullopt, false}};
    EXPECT_EQ(server.send("POST", "/api/v1/_test/reset", "{}").status, 404);
    EXPECT_EQ(
        server.send_json("PATCH", "/api/v1/_test/settings", {{"auth_local_enabled", false}}).status,
        404);
}

// A page in a browser on the same machine reaches a loopback server too: through a name that
// resolves to 127.0.0.1 (its Host header gives it away) or with a form post (not JSON).
TEST(TestHooks, AnswerOnlyJsonSentToALoopbackHost) {
    TestServer server;
    struct Row {
        std::string host;  // empty: the one the client sends itself
        std::string content_type;
        int status;
    };
    const Row table[] = {
        {"", "application/json", 204},
        {"localhost", "application/json; charset=utf-8", 204},
        {"[::1]:8787", "application/json", 204},
        {"127.0.0.1.rebound.example", "application/json", 403},
        {"localhost.rebound.example:8787", "application/json", 403},
        {"[::1].example", "application/json", 403},
        {"rebound.example", "application/json", 403},
        {"", "text/plain", 415},
        {"", "application/x-www-form-urlencoded", 415},
        {"", "application/jsonp", 415},
    };
    for (const auto& row : table) {
        httplib::Headers headers = {{"Content-Type", row.content_type}};
        if (!row.host.empty()) headers.emplace("Host", row.host);
        EXPECT_EQ(server.send("POST", "/api/v1/_test/reset", "{}", headers).status, row.status)
            << row.host << " " << row.content_type;
    }
}

TEST(TestHooks, AreRefusedOnANonLoopbackAddress) {
    TemporaryFolder data;
    for (const auto* host : {"0.0.0.0", "192.168.1.10", "example.org"}) {
        auto options = quick_options(data.path());
        options.host = host;
        options.test_hooks = true;
        EXPECT_THROW(StandinServer{options}, std::runtime_error) << host;
    }
}

}  // namespace
}  // namespace veyrak::standin::testing
