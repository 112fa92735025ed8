// Starts the server on 127.0.0.1:0 in a thread and talks to it over real HTTP with the library's
// client.
#include "test_server.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace veyrak::standin::testing {

// TestServer owns a temporary data folder and runs a StandinServer over it on a thread of its own,
// whose clock reads the atomic now_ that advance_clock moves. start binds before serving so the
// port is known, stop halts then joins, and restart does both on the same folder. send uses a new
// client for each request, records a lost connection as a test failure, and parses the body into
// JSON when it can; json_contains compares answers by subset.
std::string Reply::header(const std::string& name) const {
    const auto found = headers.find(name);
    // A header that is absent comes back as an empty string.
    return found == headers.end() ? std::string() : found->second;
}

TemporaryFolder::TemporaryFolder() {
    auto pattern = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, which is why data() is
    // passed; failure throws.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

// The test clock starts at wall time and afterwards moves only through advance_clock.
TestServer::TestServer(Options options) : options_(std::move(options)), now_(system_now_ms()) {
    start();
}

TestServer::~TestServer() {
    stop();
}

void TestServer::start() {
    // Reusing data_.path() on each start keeps stored data across restart.
    auto options = quick_options(data_.path());
    options.client_folder = options_.client_folder;
    options.test_hooks = options_.test_hooks;
    options.keep_alive_interval = options_.keep_alive;
    options.attachment_limit = options_.attachment_limit;
    options.admin_password = kAdminPassword;
    // The server calls this from its own thread, so now_ is read atomically.
    options.clock = [this] { return now_.load(); };
    server_ = std::make_unique<StandinServer>(std::move(options));
    // Binding before the serving thread starts means port_ is set when the constructor returns;
    // with port 0 each start gets a new free port.
    port_ = server_->bind();
    serving_ = std::thread([this] { server_->serve(); });
}

void TestServer::stop() {
    // The guard lets stop run twice, as happens when a test stops the server and the destructor
    // stops it again.
    if (!server_) return;
    server_->stop();
    // The serving thread is joined before server_ is released so it never uses a destroyed server.
    serving_.join();
    server_.reset();
}

void TestServer::restart() {
    stop();
    start();
}

Reply TestServer::send(const std::string& method, const std::string& path, const std::string& body,
                       const httplib::Headers& headers) {
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(10, 0);
    httplib::Request request;
    request.method = method;
    request.path = path;
    request.headers = headers;
    request.body = body;
    // JSON is the default content type only for a non-empty body whose caller set none.
    if (!body.empty() && !request.has_header("Content-Type")) {
        request.set_header("Content-Type", "application/json");
    }
    auto result = client.send(request);
    Reply reply;
    if (!result) {
        // On no answer the reply keeps status 0 and a null body.
        ADD_FAILURE() << method << ' ' << path << ": no answer ("
                      << httplib::to_string(result.error()) << ")";
        return reply;
    }
    reply.status = result->status;
    reply.text = result->body;
    reply.headers = result->headers;
    // Parsing without exceptions; an HTML page yields a discarded value, stored as null while text
    // keeps the page.
    reply.body = nlohmann::json::parse(result->body, nullptr, false);
    if (reply.body.is_discarded()) reply.body = nullptr;
    return reply;
}

Reply TestServer::send_json(const std::string& method, const std::string& path,
                            const nlohmann::json& body, const httplib::Headers& headers) {
    return send(method, path, body.dump(), headers);
}

Reply TestServer::create_user(const nlohmann::json& fields) {
    return send_json("POST", "/api/v1/_test/users", fields);
}

std::string TestServer::sign_in(const std::string& username, const std::string& password) {
    const auto reply =
        send_json("POST", "/api/v1/auth/login", {{"username", username}, {"password", password}});
    EXPECT_EQ(reply.status, 200) << reply.text;
    return reply.body.value("access_token", "");
}

httplib::Headers TestServer::bearer(const std::string& token) {
    return {{"Authorization", "Bearer " + token}};
}

StandinOptions quick_options(const std::filesystem::path& data_folder) {
    StandinOptions options;
    options.host = "127.0.0.1";
    options.port = 0;
    options.data_folder = data_folder;
    options.password_cost = PasswordCost::cheap;
    return options;
}

bool json_contains(const nlohmann::json& actual, const nlohmann::json& expected) {
    if (expected.is_array()) {
        // An expected array matches only one of equal length, so an expected [] accepts just an
        // empty array.
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (size_t index = 0; index < expected.size(); ++index) {
            if (!json_contains(actual[index], expected[index])) return false;
        }
        return true;
    }
    if (!expected.is_object()) return actual == expected;
    if (!actual.is_object()) return false;
    // Members of actual that expected does not name are ignored, so {"status":"done"} matches any
    // object with that status.
    for (const auto& [key, value] : expected.items()) {
        if (!actual.contains(key) || !json_contains(actual[key], value)) return false;
    }
    return true;
}

}  // namespace veyrak::standin::testing
