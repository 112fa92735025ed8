// The probe sends the endpoint's overrides with its own requests, since a server may need them
// (a chat template switch, say) to answer at all.
#include "fleet/endpoint_probe.hpp"

#include <chrono>
#include <cmath>

#include "fleet/upstream_events.hpp"
#include "fleet/upstream_request.hpp"

namespace veyrak::standin {

namespace {

using SteadyClock = std::chrono::steady_clock;
// Applies to each probe request separately: the model list, every tool test and the timed answer.
constexpr std::chrono::seconds kProbeTimeout{30};
constexpr std::chrono::milliseconds kTakeInterval{50};
// Keeps the timed answer short; the speed is measured over whatever arrives.
constexpr int kProbeAnswerTokens = 16;

// An explicit supports_vision boolean wins. Otherwise the first modality list that is an array
// decides, true if it holds "image" and false if not, without looking at the second list. The
// result is nothing when neither key says.
std::optional<bool> vision_of(const nlohmann::json& model) {
    if (const auto flag = model.find("supports_vision"); flag != model.end() && flag->is_boolean())
        return flag->get<bool>();
    for (const char* key : {"input_modalities", "modalities"}) {
        const auto list = model.find(key);
        if (list == model.end() || !list->is_array()) continue;
        for (const auto& item : *list) {
            if (item == "image") return true;
        }
        return false;
    }
    return std::nullopt;
}

nlohmann::json context_of(const nlohmann::json& model) {
    // Takes the first positive integer among the three names, in that order. Floats, strings and
    // zero are passed over, and null results when none fits.
    for (const char* key : {"context_length", "max_model_len", "context_window"}) {
        const auto found = model.find(key);
        if (found != model.end() && found->is_number_integer() && *found > 0) return *found;
    }
    return nullptr;
}

nlohmann::json aliases_of(const nlohmann::json& model) {
    auto aliases = nlohmann::json::array();
    const auto list = model.find("aliases");
    if (list == model.end() || !list->is_array()) return aliases;
    for (const auto& alias : *list) {
        // Keeps only non-empty strings; anything else in the list is dropped.
        if (alias.is_string() && !alias.get<std::string>().empty()) aliases.push_back(alias);
    }
    return aliases;
}

// Overrides are laid over the probe's own request, except the four fields its measurement relies
// on. So {"temperature":0,"stream":false} sets temperature but stream stays true. A null or
// non-object value leaves the request unchanged.
nlohmann::json with_overrides(nlohmann::json request, const nlohmann::json& overrides) {
    if (!overrides.is_object()) return request;
    for (const auto& [key, value] : overrides.items()) {
        if (key != "model" && key != "messages" && key != "stream" && key != "tools")
            request[key] = value;
    }
    return request;
}

std::string reply_error(int status, const std::string& body, const std::string& what) {
    // Status 0 means no reply came. Otherwise the text names the request, the status and the
    // server's own message when one is found, e.g. "The model list answered 401: bad key".
    if (status == 0) return "The endpoint could not be reached.";
    const auto message = upstream_error_message(body);
    return what + " answered " + std::to_string(status) + (message.empty() ? "." : ": " + message);
}

// Times a short streamed answer; an error text when none came.
std::optional<std::string> time_answer(const UpstreamAddress& address,
                                       const EndpointRecord& endpoint, const std::string& model,
                                       ProbeResult& result) {
    // stream_options asks for a final usage chunk; its completion_tokens count is preferred over
    // the number of pieces.
    const auto request = with_overrides(
        {{"model", model},
         {"messages", {{{"role", "user"}, {"content", "Reply with one short sentence."}}}},
         {"max_tokens", kProbeAnswerTokens},
         {"stream", true},
         {"stream_options", {{"include_usage", true}}}},
        endpoint.request_overrides);
    UpstreamRequest upstream(
        {address, "POST", "/chat/completions", request.dump(), endpoint.api_key, kProbeTimeout});
    UpstreamEventReader reader;
    const auto sent = SteadyClock::now();
    std::optional<SteadyClock::time_point> first;
    SteadyClock::time_point last;
    std::int64_t pieces = 0;
    std::optional<std::int64_t> completion_tokens;
    std::string error_body;
    for (;;) {
        const auto progress = upstream.take(kTakeInterval);
        // Under an error status the bytes are gathered as the error body. With status 0 or 200
        // they go to the event reader.
        if (progress.status != 0 && progress.status != 200)
            error_body += progress.bytes;
        else {
            for (const auto& piece : reader.feed(progress.bytes)) {
                using Kind = UpstreamPiece::Kind;
                // Reasoning counts as output too, so a model that thinks before answering still
                // gets a first-token time.
                if (piece.kind == Kind::text || piece.kind == Kind::reasoning) {
                    if (!first) first = SteadyClock::now();
                    last = SteadyClock::now();
                    ++pieces;
                } else if (piece.kind == Kind::usage && piece.usage.contains("completion_tokens")) {
                    completion_tokens = piece.usage.value("completion_tokens", std::int64_t{0});
                } else if (piece.kind == Kind::error) {
                    // An error event ends the probe at once, without waiting for the stream to
                    // finish.
                    return "The test answer failed: " + piece.text;
                }
            }
        }
        // Keeps taking until the request reports it is finished.
        if (!progress.finished) continue;
        if (progress.status != 200)
            return reply_error(progress.status, error_body, "The test answer");
        if (!first) return "The endpoint streamed no answer.";
        using std::chrono::duration_cast;
        using std::chrono::milliseconds;
        // Time to first token runs from sent to the first text or reasoning piece.
        result.ttft_ms = static_cast<double>(duration_cast<milliseconds>(*first - sent).count());
        // The span from first to last piece is held at 1 ms or more, so a one-piece answer does
        // not divide by zero.
        const double seconds =
            std::max<double>(
                static_cast<double>(duration_cast<milliseconds>(last - *first).count()), 1.0) /
            1000.0;
        // Rounded to one decimal: 40 completion tokens over a first-to-last span of 1000 ms gives
        // 40.0. Without a usage count, the number of pieces is used.
        result.tokens_per_s =
            std::round(static_cast<double>(completion_tokens.value_or(pieces)) / seconds * 10) / 10;
        return std::nullopt;
    }
}

// "native" when the model answers a request that offers a tool with a tool call of its own.
std::string tool_mode(const UpstreamAddress& address, const EndpointRecord& endpoint,
                      const std::string& model) {
    // A non-streamed request offering one tool, with a question only that tool can answer.
    const auto request = with_overrides(
        {{"model", model},
         {"messages",
          {{{"role", "user"},
            {"content", "What time is it now? Use the clock tool to find out."}}}},
         {"tools",
          {{{"type", "function"},
            {"function",
             {{"name", "read_clock"},
              {"description", "Reads the current time."},
              {"parameters", {{"type", "object"}, {"properties", nlohmann::json::object()}}}}}}}},
         {"max_tokens", 64},
         {"stream", false}},
        endpoint.request_overrides);
    const auto reply = fetch_upstream(
        {address, "POST", "/chat/completions", request.dump(), endpoint.api_key, kProbeTimeout});
    // With exceptions off, a body that is not JSON parses to a discarded value. That is not an
    // object, so it falls to "prompted".
    const auto answer = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.status != 200 || !answer.is_object()) return "prompted";
    const auto choices = answer.find("choices");
    if (choices == answer.end() || !choices->is_array() || choices->empty()) return "prompted";
    const auto message = (*choices)[0].value("message", nlohmann::json::object());
    const auto calls = message.find("tool_calls");
    // Only the first choice is examined. A reply in plain text, a failed request and a malformed
    // body all count as "prompted", never as an error.
    return calls != message.end() && calls->is_array() && !calls->empty() ? "native" : "prompted";
}

}  // namespace

// Items that are not objects or lack a string id are skipped. supports_vision is null when
// vision_of finds nothing, and tool_mode starts as "unknown" for probe_endpoint to fill in.
nlohmann::json model_entries(const nlohmann::json& answer) {
    auto entries = nlohmann::json::array();
    if (!answer.is_object() || !answer.contains("data") || !answer["data"].is_array())
        return entries;
    for (const auto& model : answer["data"]) {
        if (!model.is_object() || !model.contains("id") || !model["id"].is_string()) continue;
        const auto vision = vision_of(model);
        entries.push_back({{"id", model["id"]},
                           {"aliases", aliases_of(model)},
                           {"context_length", context_of(model)},
                           {"tool_mode", "unknown"},
                           {"supports_vision", vision ? nlohmann::json(*vision) : nullptr}});
    }
    return entries;
}

// Runs in order and stops at the first failure: parse the address, list the models, make one tool
// test per model, then time an answer from the first listed model.
ProbeResult probe_endpoint(const EndpointRecord& endpoint) {
    ProbeResult result;
    const auto address = parse_upstream_address(endpoint.base_url);
    if (!address) {
        result.error = "The base URL is not a usable http:// or https:// address.";
        return result;
    }
    const auto listed =
        fetch_upstream({*address, "GET", "/models", "", endpoint.api_key, kProbeTimeout});
    if (listed.status != 200) {
        result.error = reply_error(listed.status, listed.body, "The model list");
        return result;
    }
    // A body that is not JSON yields no entries, so it is reported as listing no models.
    auto models = model_entries(nlohmann::json::parse(listed.body, nullptr, false));
    if (models.empty()) {
        result.error = "The endpoint lists no models.";
        return result;
    }
    // One non-streamed request per model, made one after another, each with its own timeout.
    for (auto& model : models) model["tool_mode"] = tool_mode(*address, endpoint, model["id"]);
    // models is stored before the timing, so a probe whose answer fails still reports the list and
    // tool modes.
    result.models = models;
    // time_answer fills ttft_ms and tokens_per_s on success; its return value becomes the error,
    // nothing when it worked.
    result.error = time_answer(*address, endpoint, models[0]["id"], result);
    return result;
}

}  // namespace veyrak::standin
