// Walks every registered route and checks that it answers as the access it was registered with, so
// a route added later is covered here without a new row.
#include <gtest/gtest.h>

#include <map>

#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

constexpr int kPassed = 0;    // the gate let the request through: anything but 401 and 403
constexpr int kRefused = -1;  // any 4xx: the handler refused the capability

struct Expectation {
    std::string caller;  // as in the endpoint tables: "", "forged" or a seeded username
    int status;
    std::string detail;  // checked when not empty
};

const std::map<Access, std::vector<Expectation>>& expectations() {
    static const std::vector<Expectation> no_token = {
        {"", 401, "Not authenticated"},
        {"forged", 401, "The session has expired or is not valid."},
    };
    static const auto with_no_token = [](std::vector<Expectation> rows) {
        rows.insert(rows.begin(), no_token.begin(), no_token.end());
        return rows;
    };
    static const std::map<Access, std::vector<Expectation>> table = {
        {Access::none, {{"", kPassed, ""}, {"renewal", kPassed, ""}}},
        {Access::member, with_no_token({{"renewal", 403, "Password change required"},
                                        {"member", kPassed, ""},
                                        {"admin", kPassed, ""}})},
        {Access::member_pending_change_allowed,
         with_no_token({{"renewal", kPassed, ""}, {"member", kPassed, ""}})},
        {Access::administrator, with_no_token({{"renewal", 403, "Password change required"},
                                               {"member", 403, "Administrator access required"},
                                               {"admin", kPassed, ""}})},
        // A token is no capability: an administrator without it is refused like anyone.
        {Access::capability, {{"", kRefused, ""}, {"admin", kRefused, ""}}},
    };
    return table;
}

// An address the pattern matches (else the library answers its own 404), with a made-up number in
// every capture group: a capability there is wrong, and a member's request names ids that exist
// nowhere.
std::string concrete_path(const std::string& pattern) {
    std::string path;
    int depth = 0;
    int group = 0;
    for (size_t index = 0; index < pattern.size(); ++index) {
        const char c = pattern[index];
        if (c == '\\' && depth == 0 && index + 1 < pattern.size()) {
            path += pattern[++index];
        } else if (c == '(') {
            if (depth++ == 0) path += std::to_string(4240 + ++group);
        } else if (c == ')') {
            --depth;
        } else if (depth == 0) {
            path += c;
        }
    }
    return path;
}

// The text detail of an error answer; empty for pages, lists of problems and other bodies.
std::string detail_of(const Reply& reply) {
    if (!reply.body.is_object()) return "";
    const auto detail = reply.body.find("detail");
    return detail != reply.body.end() && detail->is_string() ? detail->get<std::string>() : "";
}

std::string method_body(const std::string& method) {
    return method == "GET" ? "" : "{}";
}

class RouteAccess : public EndpointTable {};

TEST_F(RouteAccess, EveryRouteAnswersAsItsAccessSays) {
    for (const auto& route : server.routes()) {
        const auto path = concrete_path(route.pattern);
        for (const auto& row : expectations().at(route.access)) {
            auto headers = caller_headers(row.caller);
            // Test hooks count a loopback Host as part of their capability.
            if (route.access == Access::capability) headers.emplace("Host", "attacker.example");
            const auto reply = server.send(route.method, std::string(kApiPrefix) + path,
                                           method_body(route.method), headers);
            SCOPED_TRACE(route.method + " " + path + " as '" + row.caller + "': " + reply.text);
            // The library's own 404 for an address that no route matched.
            ASSERT_NE(detail_of(reply), "Not Found") << "from " << route.pattern;
            if (row.status == kPassed) {
                EXPECT_NE(reply.status, 401);
                EXPECT_NE(reply.status, 403);
            } else if (row.status == kRefused) {
                EXPECT_GE(reply.status, 400);
                EXPECT_LT(reply.status, 500);
            } else {
                EXPECT_EQ(reply.status, row.status);
            }
            if (!row.detail.empty()) {
                EXPECT_EQ(detail_of(reply), row.detail);
            }
        }
    }
    EXPECT_FALSE(server.routes().empty());
}

TEST(RouteAddress, FillsEveryCaptureGroup) {
    const std::pair<std::string, std::string> table[] = {
        {"/health", "/health"},
        {"/auth/oidc/session/([^/]+)", "/auth/oidc/session/4241"},
        {"/a/([^/]+)/b/([0-9]+)", "/a/4241/b/4242"},
        {"/files/((?:[^/]+/)*[^/]+)", "/files/4241"},
        {"/export\\.json", "/export.json"},
    };
    for (const auto& [pattern, path] : table) EXPECT_EQ(concrete_path(pattern), path) << pattern;
}

}  // namespace
}  // namespace veyrak::standin::testing
