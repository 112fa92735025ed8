// A small OpenAI-compatible model server for tests, on a free loopback port: it lists models,
// streams chat completions (a default answer, or scripted chunks with pauses, error answers and a
// cut connection), answers tool-calling requests natively or not, may demand a key, and records
// every request it received.
#pragma once

#include <httplib.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace veyrak::standin::testing {

struct FakeStep {
    std::string data;  // a "data:" payload, sent as one event block; empty for the others
    std::chrono::milliseconds pause{0};
    bool cut = false;  // closes the connection without ending the body
};

// One streamed completion: an error status with its body, or 200 with the steps.
struct FakeAnswer {
    int status = 200;
    std::string error_body;
    std::vector<FakeStep> steps;
};

FakeStep text_step(const std::string& delta);
FakeStep reasoning_step(const std::string& delta);
FakeStep usage_step(int prompt_tokens, int completion_tokens);
FakeStep finish_step();
FakeStep done_step();
FakeStep pause_step(std::chrono::milliseconds pause);
FakeStep cut_step();

struct RecordedRequest {
    std::string method;
    std::string path;
    std::string authorization;
    nlohmann::json body;  // null for GET
};

class FakeModelEndpoint {
  public:
    struct Options {
        nlohmann::json models = nlohmann::json::array({{{"id", "fake-chat"}}});
        std::optional<std::string> api_key;  // demanded as the bearer when set
        bool native_tools = true;
    };

    FakeModelEndpoint() : FakeModelEndpoint(Options{}) {}
    explicit FakeModelEndpoint(Options options);
    ~FakeModelEndpoint();
    FakeModelEndpoint(const FakeModelEndpoint&) = delete;
    FakeModelEndpoint& operator=(const FakeModelEndpoint&) = delete;

    // http://127.0.0.1:PORT/v1
    std::string base_url() const;
    // The next streamed completions answer these, in order; then the default answer.
    void script(FakeAnswer answer);
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> completions() const;  // the streamed chat completions
    // When the fake noticed that a client hung up on a streamed answer, if it did.
    std::optional<std::chrono::steady_clock::time_point> hang_up_seen() const;

  private:
    void record(const httplib::Request& request);
    bool authorised(const httplib::Request& request, httplib::Response& response) const;
    void stream(httplib::Response& response, FakeAnswer answer);

    Options options_;
    httplib::Server server_;
    std::thread serving_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
    std::deque<FakeAnswer> scripted_;
    std::optional<std::chrono::steady_clock::time_point> hang_up_;
};

FakeModelEndpoint::Options fake_options(nlohmann::json models,
                                        std::optional<std::string> api_key = std::nullopt,
                                        bool native_tools = true);

// The default streamed answer: "Hello from the fake." in three pieces, usage and the end.
FakeAnswer default_fake_answer();

}  // namespace veyrak::standin::testing
