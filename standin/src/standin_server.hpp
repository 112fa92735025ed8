// The stand-in workspace server assembled: database and migrations, the first administrator,
// routes, CORS, the client's files and the HTTP server. Used by main and by the in-process tests.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "auth/passwords.hpp"
#include "http/router.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

inline constexpr size_t kDefaultAttachmentLimit = 10u << 20;
// An upload is one request body, so a file may not exceed the server's body limit with its form.
inline constexpr size_t kMaxAttachmentLimit = 15u << 20;

struct StandinOptions {
    std::string host = "127.0.0.1";
    int port = 8787;  // 0: any free port
    std::filesystem::path data_folder;
    std::optional<std::filesystem::path> client_folder;
    bool test_hooks = false;  // refused unless `host` is loopback
    // Password of the first administrator when the database has no user yet; generated when absent.
    std::optional<std::string> admin_password;
    PasswordCost password_cost = PasswordCost::interactive;
    Clock clock = system_now_ms;
    std::ostream* request_log = nullptr;  // one line per request when set
    // Largest file an attachment upload accepts, in bytes; at most kMaxAttachmentLimit.
    size_t attachment_limit = kDefaultAttachmentLimit;
    // Silence after which an event stream writes a keep-alive comment.
    std::chrono::milliseconds keep_alive_interval{15'000};
};

class StandinServer {
  public:
    // Opens (or creates) the data folder and database, applies migrations and creates the first
    // administrator. Throws std::runtime_error with a message fit for the command line when any of
    // that fails.
    explicit StandinServer(StandinOptions options);
    ~StandinServer();
    StandinServer(const StandinServer&) = delete;
    StandinServer& operator=(const StandinServer&) = delete;

    // Binds the listen address; throws when it cannot. Returns the bound port.
    int bind();
    // Serves until stop(); call after bind(), from any thread.
    void serve();
    // Ends serving: open streams end, workers finish, serve() returns.
    void stop();

    // http://HOST:PORT as bound.
    std::string url() const;
    // Event streams whose producers have not returned yet.
    size_t open_streams() const;
    // Every API route with the access it was registered with.
    const std::vector<RegisteredRoute>& routes() const;
    // The password generated for the first administrator by this start, if it made one.
    const std::optional<std::string>& generated_admin_password() const;

  private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace veyrak::standin
