// A member with one conversation and one artifact the demo model made in it, shared by the tests of
// a suite: the demo model answers at reading pace, so making an artifact costs seconds.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "chat_stream_client.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {

inline constexpr const char* kArtifactOwnerPassword = "owner password 1";

struct ArtifactWorld {
    TestServer server;
    std::string owner;  // the owner's token
    std::string other;  // another member's token
    std::string conversation_id;
    nlohmann::json artifact;  // the tool call's result

    ArtifactWorld() {
        for (const auto* name : {"owner", "other"}) {
            EXPECT_EQ(server.create_user({{"username", name}, {"password", kArtifactOwnerPassword}})
                          .status,
                      201);
        }
        owner = server.sign_in("owner", kArtifactOwnerPassword);
        other = server.sign_in("other", kArtifactOwnerPassword);
        conversation_id = server
                              .send_json("POST", "/api/v1/conversations", nlohmann::json::object(),
                                         TestServer::bearer(owner))
                              .body.value("id", "");
        const auto stream = stream_chat(
            server.port(), owner,
            {{"conversation_id", conversation_id}, {"content", "Make a page about onboarding"}});
        EXPECT_TRUE(stream.ended);
        for (const auto& event : stream.events()) {
            if (event.type == "tool_call_end")
                artifact = event.data.value("result", nlohmann::json());
        }
    }

    std::string artifact_path() const {
        return "/api/v1/artifacts/" + artifact.value("artifact_id", std::string());
    }

    Reply as(const std::string& token, const std::string& method, const std::string& path,
             const nlohmann::json& body = nullptr) {
        const auto headers = token.empty() ? httplib::Headers{} : TestServer::bearer(token);
        return body.is_null() ? server.send(method, path, "", headers)
                              : server.send_json(method, path, body, headers);
    }
};

}  // namespace veyrak::standin::testing
