// Timing follows what the user sees: time to first token counts from the moment the request is
// sent, the rate from the first token to the last.
#include "fleet/upstream_turn.hpp"

#include <cmath>

#include "chat/answer_writer.hpp"
#include "chat/conversation_turns.hpp"
#include "fleet/upstream_events.hpp"
#include "fleet/upstream_request.hpp"

namespace veyrak::standin {

namespace {

using SteadyClock = std::chrono::steady_clock;
// How long each take waits for the endpoint before the loop checks that the chat client is still
// connected.
constexpr std::chrono::milliseconds kWatchInterval{50};
// Longer messages from the endpoint are shortened with excerpt to this many characters.
constexpr size_t kMaxErrorLength = 300;

// duration_cast truncates, so 1.9 ms between the two points counts as 1.
double milliseconds_between(SteadyClock::time_point from, SteadyClock::time_point to) {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
}

// Example: status 429 with body {"error":{"message":"Rate limit"}} gives "The model endpoint
// answered 429: Rate limit"; a body with no message it recognises gives "The model endpoint
// answered 429."
std::string status_error(int status, const std::string& body) {
    auto message = upstream_error_message(body);
    if (message.size() > kMaxErrorLength) message = excerpt(message, kMaxErrorLength);
    const auto prefix = "The model endpoint answered " + std::to_string(status);
    return message.empty() ? prefix + "." : prefix + ": " + message;
}

// Turns reader pieces into chat events and keeps the usage and timing the outcome needs. relay is
// called for each piece; then fail or finish ends the turn, unless the client left first.
class Relay {
  public:
    Relay(AnswerWriter& writer, const EndpointRecord& endpoint)
        : writer_(writer), endpoint_(endpoint), sent_(SteadyClock::now()) {}

    // False when the turn is over (the client left, or an error was sent).
    bool relay(const UpstreamPiece& piece) {
        using Kind = UpstreamPiece::Kind;
        // Text and reasoning both count as tokens for timing: the first one fixes first_token_,
        // and each one moves last_token_.
        switch (piece.kind) {
            case Kind::text:
            case Kind::reasoning:
                if (!first_token_) first_token_ = SteadyClock::now();
                last_token_ = SteadyClock::now();
                return keep(
                    writer_.emit(piece.kind == Kind::text ? "text_delta" : "reasoning_delta",
                                 {{"delta", piece.text}}));
            // A later usage piece replaces an earlier one, so finish sees only the last.
            case Kind::usage:
                usage_ = piece.usage;
                return true;
            // An error chunk ends the turn at once with the endpoint's message; the caller stops
            // reading the stream.
            case Kind::error:
                fail("upstream_error", piece.text);
                return false;
            // Both only mark the answer complete. The turn still ends only when the request itself
            // finishes, so a trailing usage chunk is still read.
            case Kind::finished:
            case Kind::done:
                complete_ = true;
                return true;
        }
        return true;
    }

    // The error is recorded in the outcome even when the error event cannot be written.
    void fail(const std::string& code, const std::string& message) {
        outcome_.error = message;
        writer_.emit("error", {{"code", code}, {"message", message}});
    }

    void finish() {
        // Uses the endpoint's completion_tokens when it is present and not negative; otherwise (-1
        // stands for missing) it estimates from the answer already written.
        const auto completion = usage_.value("completion_tokens", std::int64_t{-1}) >= 0
                                    ? usage_.value("completion_tokens", std::int64_t{0})
                                    : estimate_tokens(std::nullopt, {writer_.answer()});
        // A missing prompt_tokens is reported as 0.
        const auto prompt = usage_.value("prompt_tokens", std::int64_t{0});
        nlohmann::json usage = {{"prompt_tokens", prompt},
                                {"completion_tokens", completion},
                                {"tokens_per_s", nullptr},
                                {"ttft_ms", nullptr},
                                {"endpoint_name", endpoint_.name}};
        // Without any token, ttft_ms and tokens_per_s stay null in the usage event and unset in
        // the outcome.
        if (first_token_) {
            outcome_.ttft_ms = milliseconds_between(sent_, *first_token_);
            usage["ttft_ms"] = *outcome_.ttft_ms;
            // Example: 120 tokens with 2400 ms between first and last gives 50.0 tokens/s. A
            // single token spans 0 ms, which is raised to 1 ms, giving 1000.0.
            const double seconds =
                std::max(milliseconds_between(*first_token_, last_token_), 1.0) / 1000.0;
            // Multiplying by 10, rounding and dividing by 10 keeps one decimal: 33.333… becomes
            // 33.3.
            outcome_.tokens_per_s = std::round(static_cast<double>(completion) / seconds * 10) / 10;
            usage["tokens_per_s"] = *outcome_.tokens_per_s;
        }
        // ok is set only when both events are written; a failed usage write skips message_end and
        // marks the client as gone.
        if (keep(writer_.emit("usage", usage)) &&
            keep(writer_.emit("message_end", nlohmann::json::object())))
            outcome_.ok = true;
    }

    bool complete() const { return complete_; }
    bool client_left() const { return outcome_.client_left; }
    UpstreamOutcome outcome() const { return outcome_; }
    // Any failed write marks the client as gone, and the write's result is passed through so calls
    // can be chained.
    bool keep(bool written) {
        if (!written) outcome_.client_left = true;
        return written;
    }

  private:
    AnswerWriter& writer_;
    const EndpointRecord& endpoint_;
    SteadyClock::time_point sent_;
    std::optional<SteadyClock::time_point> first_token_;
    SteadyClock::time_point last_token_;
    // Starts as an empty object so finish's value() lookups fall back to their defaults when the
    // endpoint sends no usage.
    nlohmann::json usage_ = nlohmann::json::object();
    bool complete_ = false;
    UpstreamOutcome outcome_;
};

}  // namespace

// Message order: global instructions, then the summary as a second system message, then the
// history's user and assistant messages, with any other role dropped.
nlohmann::json completion_request(const std::string& model, const TurnStart& turn,
                                  const CompletionSettings& settings,
                                  const nlohmann::json& overrides) {
    auto messages = nlohmann::json::array();
    if (!settings.instructions.empty())
        messages.push_back({{"role", "system"}, {"content", settings.instructions}});
    if (turn.conversation.summary) {
        messages.push_back(
            {{"role", "system"},
             {"content", "Summary of the earlier conversation:\n" + *turn.conversation.summary}});
    }
    for (const auto& message : turn.history) {
        if (message.role != "user" && message.role != "assistant") continue;
        messages.push_back({{"role", message.role}, {"content", message.content}});
    }
    nlohmann::json request = {{"model", model},
                              {"messages", messages},
                              {"stream", true},
                              {"stream_options", {{"include_usage", true}}}};
    // With a cap of 0 the field is left out, so the endpoint applies its own limit.
    if (settings.max_tokens > 0) request["max_tokens"] = settings.max_tokens;
    // Overrides that are not an object are ignored. Any other key, including stream_options and
    // max_tokens, replaces the value set above.
    if (overrides.is_object()) {
        for (const auto& [key, value] : overrides.items()) {
            if (key != "model" && key != "messages" && key != "stream") request[key] = value;
        }
    }
    return request;
}

// message_start is written before anything is sent upstream, so a client that is already gone
// costs no request.
UpstreamOutcome stream_endpoint_answer(EventSink& sink, AnswerRun& run,
                                       const EndpointRecord& endpoint, const std::string& model,
                                       const nlohmann::json& request) {
    AnswerWriter writer(sink, run);
    Relay relay(writer, endpoint);
    if (!relay.keep(writer.emit("message_start", {{"message_id", writer.answer().id},
                                                  {"model", model},
                                                  {"endpoint_name", endpoint.name}}))) {
        return relay.outcome();
    }
    // An unusable base URL ends the turn before any connection is attempted.
    const auto address = parse_upstream_address(endpoint.base_url);
    if (!address) {
        relay.fail("model_unavailable", "The model endpoint's address is not usable.");
        return relay.outcome();
    }
    // Sending starts as soon as this is constructed; on every return below, its destructor cancels
    // it if it still runs and joins its thread.
    UpstreamRequest upstream(
        {*address, "POST", "/chat/completions", request.dump(), endpoint.api_key});
    UpstreamEventReader reader;
    std::string error_body;
    int status = 0;
    for (;;) {
        const auto progress = upstream.take(kWatchInterval);
        status = progress.status;
        // Once a non-200 status has arrived, the body is collected whole for the error message
        // instead of being parsed as events.
        if (status != 0 && status != 200) {
            error_body += progress.bytes;
        } else {
            // Pieces are relayed in order. On the first one that ends the turn, the function
            // returns and the upstream destructor cancels the request.
            for (const auto& piece : reader.feed(progress.bytes)) {
                if (!relay.relay(piece)) return relay.outcome();
            }
        }
        // Checked in order: no status means unreachable; a non-200 status is an error carrying the
        // body. A 200 that failed or never sent finished or done counts as cut; anything else is
        // finished normally.
        if (progress.finished) {
            if (status == 0) {
                relay.fail("model_unavailable", "The model endpoint could not be reached.");
            } else if (status != 200) {
                relay.fail("upstream_error", status_error(status, error_body));
            } else if (progress.failed || !relay.complete()) {
                relay.fail("upstream_cut",
                           "The model endpoint closed the connection before the answer was "
                           "complete.");
            } else {
                relay.finish();
            }
            return relay.outcome();
        }
        // Nothing new: make sure the client is still there, else give the endpoint its slot back.
        if (!writer.pause(std::chrono::milliseconds::zero())) {
            // Marks the client as gone without an error event, then cancels right away so the
            // endpoint's connection closes before the destructor joins.
            relay.keep(false);
            upstream.cancel();
            return relay.outcome();
        }
    }
}

}  // namespace veyrak::standin
