// The real stand-in served in-process on a free loopback port with a fresh data folder, a clock the
// test moves, and helpers to send requests and compare JSON answers.
#pragma once

#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "standin_server.hpp"

namespace veyrak::standin::testing {

inline constexpr const char* kAdminPassword = "admin password for tests";

struct Reply {
    int status = 0;
    nlohmann::json body;  // null when the body is not JSON
    std::string text;
    httplib::Headers headers;

    std::string header(const std::string& name) const;
};

// A folder under the system's temporary folder, removed with everything in it.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

class TestServer {
  public:
    struct Options {
        std::optional<std::filesystem::path> client_folder;
        bool test_hooks = true;
        std::chrono::milliseconds keep_alive{15'000};
        size_t attachment_limit = kDefaultAttachmentLimit;
    };

    TestServer() : TestServer(Options{}) {}
    explicit TestServer(Options options);
    ~TestServer();

    // Stops and starts again on the same data folder (a new port).
    void restart();

    Reply send(const std::string& method, const std::string& path, const std::string& body = "",
               const httplib::Headers& headers = {});
    Reply send_json(const std::string& method, const std::string& path, const nlohmann::json& body,
                    const httplib::Headers& headers = {});

    // Makes a user through the test hook and returns the answer.
    Reply create_user(const nlohmann::json& fields);
    // Signs in and returns the token; fails the test when sign-in does not succeed.
    std::string sign_in(const std::string& username, const std::string& password);
    static httplib::Headers bearer(const std::string& token);

    // Serves until stop() (or the destructor) without restarting.
    void stop();
    size_t open_streams() const { return server_ ? server_->open_streams() : 0; }

    void advance_clock(Milliseconds by) { now_ += by; }
    Milliseconds now() const { return now_; }
    int port() const { return port_; }
    const std::vector<RegisteredRoute>& routes() const { return server_->routes(); }
    const std::filesystem::path& data_folder() const { return data_.path(); }

  private:
    void start();

    Options options_;
    TemporaryFolder data_;
    std::atomic<Milliseconds> now_;
    std::unique_ptr<StandinServer> server_;
    std::thread serving_;
    int port_ = 0;
};

// Options for a server on a free port over `data_folder`, with cheap password hashes.
StandinOptions quick_options(const std::filesystem::path& data_folder);

// True when every member of `expected` is found in `actual` with a matching value: objects
// recursively, arrays item by item with the same length, other values equal.
bool json_contains(const nlohmann::json& actual, const nlohmann::json& expected);

}  // namespace veyrak::standin::testing
