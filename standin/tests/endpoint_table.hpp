// Endpoint tables: method, path, body and who asks → status and a JSON subset of the answer.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "test_server.hpp"

namespace veyrak::standin::testing {

inline constexpr const char* kMemberPassword = "member password 1";

struct EndpointCase {
    std::string name;
    std::string method;
    std::string path;
    std::string body;         // sent as it is (may be malformed on purpose)
    std::string caller;       // "", or a username of the seeded accounts, or "forged"
    nlohmann::json settings;  // applied through the test hook first, when not null
    int status = 200;
    nlohmann::json expected;  // a subset of the answer
};

inline std::ostream& operator<<(std::ostream& out, const EndpointCase& row) {
    return out << row.name;
}

inline std::string case_name(const ::testing::TestParamInfo<EndpointCase>& info) {
    return info.param.name;
}

// A server with the administrator plus: "member" (active), "dormant" (inactive) and "renewal" (must
// change its password), all with kMemberPassword.
class EndpointTable : public ::testing::TestWithParam<EndpointCase> {
  protected:
    void SetUp() override {
        for (const auto& [name, active, must_change] :
             {std::tuple{"member", true, false}, std::tuple{"dormant", false, false},
              std::tuple{"renewal", true, true}}) {
            const auto reply = server.create_user({{"username", name},
                                                   {"password", kMemberPassword},
                                                   {"display_name", std::string(name) + " person"},
                                                   {"active", active},
                                                   {"must_change_password", must_change}});
            ASSERT_EQ(reply.status, 201) << reply.text;
        }
    }

    httplib::Headers caller_headers(const std::string& caller) {
        if (caller.empty()) return {};
        if (caller == "forged") return TestServer::bearer("not-a-token-anyone-was-given");
        const auto password = caller == "admin" ? std::string(kAdminPassword) : kMemberPassword;
        return TestServer::bearer(server.sign_in(caller, password));
    }

    void run(const EndpointCase& row) {
        if (!row.settings.is_null()) {
            ASSERT_EQ(server.send_json("PATCH", "/api/v1/_test/settings", row.settings).status,
                      200);
        }
        const auto reply = server.send(row.method, row.path, row.body, caller_headers(row.caller));
        EXPECT_EQ(reply.status, row.status) << reply.text;
        EXPECT_TRUE(json_contains(reply.body, row.expected))
            << "answer " << reply.text << "\nlacks " << row.expected.dump();
    }

    TestServer server;
};

}  // namespace veyrak::standin::testing
