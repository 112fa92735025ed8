// The administration area is closed as a whole: every address under /admin/, registered or not,
// refuses an anonymous caller with 401 and a member with 403 before anything else is said about it.
#include <gtest/gtest.h>

#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

constexpr const char* kAdminPrefix = "/admin/";

struct GateRow {
    std::string caller;
    int status;
};

const std::vector<GateRow>& refusals() {
    static const std::vector<GateRow> rows = {
        {"", 401},
        {"forged", 401},
        {"renewal", 403},
        {"member", 403},
    };
    return rows;
}

class AdminGate : public EndpointTable {
  protected:
    Reply ask(const std::string& method, const std::string& path, const std::string& caller) {
        return server.send(method, std::string(kApiPrefix) + path, method == "GET" ? "" : "{}",
                           caller_headers(caller));
    }
};

TEST_F(AdminGate, EveryRegisteredAdminRouteIsForAdministratorsOnly) {
    size_t admin_routes = 0;
    for (const auto& route : server.routes()) {
        if (!route.pattern.starts_with(kAdminPrefix)) continue;
        ++admin_routes;
        SCOPED_TRACE(route.method + " " + route.pattern);
        EXPECT_EQ(route.access, Access::administrator);
        // A made-up id in every capture group: the gate answers before any lookup.
        std::string path = route.pattern;
        for (auto at = path.find('('); at != std::string::npos; at = path.find('(')) {
            path.replace(at, path.find(')', at) - at + 1, "4242");
        }
        for (const auto& row : refusals()) {
            EXPECT_EQ(ask(route.method, path, row.caller).status, row.status) << row.caller;
        }
    }
    EXPECT_GT(admin_routes, 5u);
}

TEST_F(AdminGate, AddressesNoPageAnswersAreClosedTheSameWay) {
    const std::vector<std::string> paths = {
        "/admin/no-such-section",
        "/admin/endpoints/4242/unknown",
        "/admin/%2e%2e/models",
        "/admin/settings/extra",
        "/admin/",
    };
    for (const std::string method : {"GET", "POST", "PATCH", "PUT", "DELETE"}) {
        for (const auto& path : paths) {
            SCOPED_TRACE(method + " " + path);
            for (const auto& row : refusals()) {
                EXPECT_EQ(ask(method, path, row.caller).status, row.status) << row.caller;
            }
            const auto reply = ask(method, path, "admin");
            EXPECT_EQ(reply.status, 404);
            EXPECT_EQ(reply.body.value("detail", ""),
                      "There is no administration resource at this address.");
        }
    }
}

}  // namespace
}  // namespace veyrak::standin::testing
