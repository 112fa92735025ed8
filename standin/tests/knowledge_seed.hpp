// Knowledge bases for tests: made and shared through the test hooks, filled through the real
// administrator upload, and waited on until the worker has indexed everything.
#pragma once

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "multipart_form.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {

struct Upload {
    std::string path;  // relative path; its last part is the file's name
    std::string content;
};

// The new base's id (empty when refused, which fails the test).
inline std::string seed_base(TestServer& server, const std::string& name,
                             const std::vector<std::string>& readers) {
    const auto reply =
        server.send_json("POST", "/api/v1/_test/kb", {{"name", name}, {"readers", readers}});
    EXPECT_EQ(reply.status, 201) << reply.text;
    return reply.body.value("id", "");
}

inline Reply upload_files(TestServer& server, const httplib::Headers& admin,
                          const std::string& kb_id, const std::vector<Upload>& files,
                          const std::optional<std::string>& root = {}) {
    std::vector<FormPart> parts;
    for (const auto& file : files) {
        const auto slash = file.path.find_last_of('/');
        parts.push_back({"files[]",
                         slash == std::string::npos ? file.path : file.path.substr(slash + 1),
                         "application/octet-stream", file.content});
        parts.push_back({"paths[]", "", "", file.path, true});
    }
    if (root) parts.push_back({"root_folder_id", "", "", *root, true});
    return server.send("POST", "/api/v1/admin/kb/" + kb_id + "/documents", multipart(parts),
                       form_headers(admin));
}

// Waits until no base has a document in progress; false after the time is up.
inline bool ingestion_settled(
    TestServer& server, const httplib::Headers& admin,
    std::chrono::milliseconds within = std::chrono::milliseconds(15'000)) {
    const auto until = std::chrono::steady_clock::now() + within;
    while (std::chrono::steady_clock::now() < until) {
        const auto bases = server.send("GET", "/api/v1/kb", "", admin).body["items"];
        if (std::none_of(bases.begin(), bases.end(),
                         [](const nlohmann::json& base) { return base["status"] == "indexing"; })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace veyrak::standin::testing
