// Reads a chat answer the way the client does: POST /chat, the body taken chunk by chunk as it
// arrives, optionally hanging up early.
#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "chat/answer_events.hpp"

namespace veyrak::standin::testing {

struct StreamChunk {
    std::chrono::steady_clock::time_point at;
    std::string text;
};

struct ChatStream {
    int status = 0;      // 0 when no answer arrived
    bool ended = false;  // the body ended cleanly (closing chunk received)
    std::string text;    // everything received
    std::vector<StreamChunk> chunks;

    std::vector<AnswerEvent> events() const;
    // A run of events of one type counts once, so a check of the order does not depend on how
    // many pieces a model streamed.
    std::vector<std::string> event_types() const;
    // The text_delta pieces joined.
    std::string answer_text() const;
};

// `keep_reading` sees the text received so far after each chunk; false hangs up.
ChatStream stream_chat(int port, const std::string& token, const nlohmann::json& body,
                       const std::function<bool(const std::string&)>& keep_reading = nullptr);

}  // namespace veyrak::standin::testing
