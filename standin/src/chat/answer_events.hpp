// The chat stream's events: how one is written as an event-stream block, how a written block is
// read back, and what each does to the stored answer, so that a scripted answer and the demo
// model's leave the same message behind.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "store/conversations_repository.hpp"

namespace veyrak::standin {

struct AnswerEvent {
    std::string type;
    nlohmann::json data;
};

// "event: TYPE\ndata: JSON\n\n".
std::string event_block(std::string_view type, const nlohmann::json& data);

// The event of a block as a client would read it; nothing for comments, unknown shapes and data
// that is not JSON.
std::optional<AnswerEvent> read_event_block(std::string_view block);

// Folds the event into the answer: text and reasoning appended, model, skill, usage, tool calls and
// sources recorded.
void apply_event(MessageRecord& answer, const AnswerEvent& event);

}  // namespace veyrak::standin
