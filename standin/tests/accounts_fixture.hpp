// A server signed in as its administrator, with helpers that make departments, roles and accounts
// through the console's own requests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_server.hpp"

namespace veyrak::standin::testing {

inline constexpr const char* kAccountPassword = "account password 1";

class AccountsFixture {
  protected:
    AccountsFixture() : admin(TestServer::bearer(server.sign_in("admin", kAdminPassword))) {}

    Reply as_admin(const std::string& method, const std::string& path,
                   const nlohmann::json& body = nullptr) {
        if (body.is_null()) return server.send(method, "/api/v1" + path, "", admin);
        return server.send(method, "/api/v1" + path, body.dump(), admin);
    }

    // Each returns the new record's id and fails the test when it is refused.
    std::string make(const std::string& path, const nlohmann::json& body) {
        const auto reply = as_admin("POST", path, body);
        EXPECT_EQ(reply.status, 201) << path << ": " << reply.text;
        return reply.body.value("id", "");
    }
    std::string make_user(const std::string& username, const std::string& role_id = "member",
                          const nlohmann::json& department_id = nullptr) {
        return make("/admin/users", {{"username", username},
                                     {"display_name", username + " person"},
                                     {"password", kAccountPassword},
                                     {"role_id", role_id},
                                     {"department_id", department_id}});
    }

    TestServer server;
    httplib::Headers admin;
};

}  // namespace veyrak::standin::testing
