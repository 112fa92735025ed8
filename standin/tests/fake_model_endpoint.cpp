/*
 * Runs an OpenAI-style model API on a loopback port, served by a background thread. Each request
 * is recorded first, then checked against the optional bearer key. The models route lists the
 * configured models. A streamed chat completion takes the oldest scripted answer, or the default
 * one, and plays its steps as "data:" blocks; other chat requests get a fixed JSON reply. The
 * mutex guards the recorded requests, the script queue and the hang-up time, which handler threads
 * and the test thread both touch.
 */
#include "fake_model_endpoint.hpp"

namespace veyrak::standin::testing {

namespace {

using namespace std::chrono_literals;

// Wraps a delta as the only choice, at index 0. finish defaults to JSON null, which finish_step
// replaces with "stop".
std::string chunk(const nlohmann::json& delta, const nlohmann::json& finish = nullptr) {
    return nlohmann::json{
        {"object", "chat.completion.chunk"},
        {"choices", {{{"index", 0}, {"delta", delta}, {"finish_reason", finish}}}}}
        .dump();
}

}  // namespace

FakeStep text_step(const std::string& delta) {
    return {chunk({{"content", delta}})};
}

FakeStep reasoning_step(const std::string& delta) {
    return {chunk({{"reasoning_content", delta}})};
}

// The usage chunk has an empty choices array, so it carries no delta.
FakeStep usage_step(int prompt_tokens, int completion_tokens) {
    return {nlohmann::json{
        {"choices", nlohmann::json::array()},
        {"usage", {{"prompt_tokens", prompt_tokens}, {"completion_tokens", completion_tokens}}}}
                .dump()};
}

FakeStep finish_step() {
    return {chunk(nlohmann::json::object(), "stop")};
}

FakeStep done_step() {
    return {"[DONE]"};
}

FakeStep pause_step(std::chrono::milliseconds pause) {
    return {"", pause};
}

FakeStep cut_step() {
    return {"", 0ms, true};
}

FakeModelEndpoint::Options fake_options(nlohmann::json models, std::optional<std::string> api_key,
                                        bool native_tools) {
    return {std::move(models), std::move(api_key), native_tools};
}

FakeAnswer default_fake_answer() {
    return {200,
            "",
            {text_step("Hello "), text_step("from the "), text_step("fake."), finish_step(),
             usage_step(12, 3), done_step()}};
}

FakeModelEndpoint::FakeModelEndpoint(Options options) : options_(std::move(options)) {
    server_.Get("/v1/models", [this](const httplib::Request& request, httplib::Response& response) {
        record(request);
        if (!authorised(request, response)) return;
        response.set_content(nlohmann::json{{"object", "list"}, {"data", options_.models}}.dump(),
                             "application/json");
    });
    server_.Post("/v1/chat/completions", [this](const httplib::Request& request,
                                                httplib::Response& response) {
        record(request);
        if (!authorised(request, response)) return;
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        // Only streamed requests use up the script; other chat requests get the fixed reply below
        // and leave the queue as it is.
        if (body.value("stream", false)) {
            FakeAnswer answer = default_fake_answer();
            {
                std::lock_guard lock(mutex_);
                if (!scripted_.empty()) {
                    // Each scripted answer is used once, oldest first; the default answer serves
                    // once the queue is empty.
                    answer = scripted_.front();
                    scripted_.pop_front();
                }
            }
            return stream(response, std::move(answer));
        }
        nlohmann::json message = {{"role", "assistant"}, {"content", "It is noon."}};
        // With native tools on and tools in the body, the reply is a call to the first tool the
        // request names, with empty arguments and null content.
        if (options_.native_tools && body.contains("tools")) {
            message["content"] = nullptr;
            message["tool_calls"] = {
                {{"id", "call_1"},
                 {"type", "function"},
                 {"function",
                  {{"name", body["tools"][0]["function"]["name"]}, {"arguments", "{}"}}}}};
        }
        response.set_content(
            nlohmann::json{{"choices", {{{"index", 0}, {"message", message}}}}}.dump(),
            "application/json");
    });
    // Binding before listening fixes the port, so base_url() is right once the constructor
    // returns; the wait loop keeps early requests from arriving before the server runs.
    port_ = server_.bind_to_any_port("127.0.0.1");
    serving_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
}

// stop() makes listen_after_bind return, which is what lets the join finish.
FakeModelEndpoint::~FakeModelEndpoint() {
    server_.stop();
    serving_.join();
}

std::string FakeModelEndpoint::base_url() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/v1";
}

void FakeModelEndpoint::script(FakeAnswer answer) {
    std::lock_guard lock(mutex_);
    scripted_.push_back(std::move(answer));
}

std::vector<RecordedRequest> FakeModelEndpoint::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Filters a copy from requests(), so the lock is not held here; model listings and unstreamed chat
// requests are dropped.
std::vector<RecordedRequest> FakeModelEndpoint::completions() const {
    std::vector<RecordedRequest> streamed;
    for (const auto& request : requests()) {
        if (request.path == "/v1/chat/completions" && request.body.value("stream", false))
            streamed.push_back(request);
    }
    return streamed;
}

std::optional<std::chrono::steady_clock::time_point> FakeModelEndpoint::hang_up_seen() const {
    std::lock_guard lock(mutex_);
    return hang_up_;
}

void FakeModelEndpoint::record(const httplib::Request& request) {
    std::lock_guard lock(mutex_);
    requests_.push_back({request.method, request.path, request.get_header_value("Authorization"),
                         request.body.empty()
                             ? nlohmann::json()
                             : nlohmann::json::parse(request.body, nullptr, false)});
}

bool FakeModelEndpoint::authorised(const httplib::Request& request,
                                   httplib::Response& response) const {
    // With no key set every request passes; otherwise the header must equal "Bearer " plus the key
    // exactly, e.g. "Bearer sk-upstream".
    if (!options_.api_key ||
        request.get_header_value("Authorization") == "Bearer " + *options_.api_key)
        return true;
    response.status = 401;
    response.set_content(R"({"error":{"message":"Invalid API key"}})", "application/json");
    return false;
}

void FakeModelEndpoint::stream(httplib::Response& response, FakeAnswer answer) {
    // A non-200 answer sends its error body at once, even when it is empty, and streams nothing.
    if (answer.status != 200) {
        response.status = answer.status;
        response.set_content(answer.error_body, "application/json");
        return;
    }
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, steps = std::move(answer.steps)](size_t, httplib::DataSink& sink) {
            // Stores when the client was found gone and returns false, which ends the provider.
            const auto hung_up = [this] {
                std::lock_guard lock(mutex_);
                hang_up_ = std::chrono::steady_clock::now();
                return false;
            };
            for (const auto& step : steps) {
                // A cut returns false without done(), so the body stops short and no hang-up time
                // is stored.
                if (step.cut) return false;
                // Pauses sleep in 10ms slices and check the sink each time, so a client leaving
                // during a 10s pause is noticed within about one slice.
                for (auto waited = 0ms; waited < step.pause; waited += 10ms) {
                    if (!sink.is_writable()) return hung_up();
                    std::this_thread::sleep_for(10ms);
                }
                if (step.data.empty()) continue;
                const auto block = "data: " + step.data + "\n\n";
                if (!sink.is_writable() || !sink.write(block.data(), block.size()))
                    return hung_up();
            }
            // Ends the chunked body even when the steps held no done_step.
            sink.done();
            return true;
        });
}

}  // namespace veyrak::standin::testing
