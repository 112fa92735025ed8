// A chat turn answered by a model endpoint: the streamed chat completion sent to it and the chunks
// it streams back turned into the chat's own events.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "chat/answer_stream.hpp"
#include "http/event_stream.hpp"
#include "store/endpoints_repository.hpp"

namespace veyrak::standin {

struct CompletionSettings {
    std::string instructions;     // the installation's global instructions; empty: none
    std::int64_t max_tokens = 0;  // 0: no cap
};

// The request body: the conversation as messages (instructions and summary first), streamed with
// usage, then the endpoint's overrides on top. The overrides may set any field except the three the
// relay depends on: model, messages and stream.
nlohmann::json completion_request(const std::string& model, const TurnStart& turn,
                                  const CompletionSettings& settings,
                                  const nlohmann::json& overrides);

// How the turn went, for the endpoint's metrics.
struct UpstreamOutcome {
    bool ok = false;
    std::optional<double> ttft_ms;
    std::optional<double> tokens_per_s;
    std::optional<std::string> error;  // what the endpoint's last error becomes
    bool client_left = false;          // the client went away; neither success nor failure
};

// Streams the answer: "message_start" naming the endpoint, reasoning and text deltas, then "usage"
// and "message_end"; or, when the endpoint fails, answers an error status, cannot be reached or
// cuts the stream, exactly one "error" event. A client that goes away cancels the upstream
// request.
UpstreamOutcome stream_endpoint_answer(EventSink& sink, AnswerRun& run,
                                       const EndpointRecord& endpoint, const std::string& model,
                                       const nlohmann::json& request);

}  // namespace veyrak::standin
