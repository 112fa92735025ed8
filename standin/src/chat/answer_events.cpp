/*
 * Writes and reads server-sent-event text blocks and folds parsed answer events into a
 * MessageRecord. event_block emits one block; read_event_block parses one block back into a type
 * and a JSON object; apply_event updates the answer according to the event type, so applying a
 * stream's events in order rebuilds the answer. A tool call is opened by tool_call_start and
 * completed by a tool_call_end carrying the same tool_call_id.
 */
#include "chat/answer_events.hpp"

namespace veyrak::standin {

namespace {

std::optional<std::string> text_field(const nlohmann::json& data, const char* name) {
    const auto found = data.find(name);
    // A missing field and a non-string field both give nullopt.
    if (found == data.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

void end_tool_call(MessageRecord& answer, const nlohmann::json& data) {
    const auto id = text_field(data, "tool_call_id");
    for (auto& call : answer.tool_calls) {
        // Without an id nothing changes. Every call whose id matches is updated; only fields
        // present in the data are copied.
        if (!id || call.value("id", "") != *id) continue;
        for (const char* field : {"status", "duration_ms", "result_summary", "mode"}) {
            if (data.contains(field)) call[field] = data[field];
        }
        // The result is always replaced, and becomes null when the event carries none.
        call["result"] = data.value("result", nlohmann::json());
    }
}

}  // namespace

std::string event_block(std::string_view type, const nlohmann::json& data) {
    std::string block = "event: ";
    block += type;
    block += "\ndata: ";
    // dump() yields single-line JSON, so the block has exactly one data line, and the blank line
    // from "\n\n" ends the block.
    block += data.dump();
    block += "\n\n";
    return block;
}

std::optional<AnswerEvent> read_event_block(std::string_view block) {
    AnswerEvent event;
    std::string data;
    while (!block.empty()) {
        const auto end = block.find('\n');
        auto line = block.substr(0, end);
        // Each line is split at LF, and a trailing CR is stripped next.
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto colon = line.find(':');
        // Lines without a colon, and lines starting with one, are skipped.
        if (colon == 0 || colon == std::string_view::npos) continue;
        auto value = line.substr(colon + 1);
        if (!value.empty() && value.front() == ' ') value.remove_prefix(1);
        if (line.substr(0, colon) == "event") event.type = value;
        if (line.substr(0, colon) == "data")
            data += (data.empty() ? "" : "\n") + std::string(value);
    }
    if (event.type.empty() || data.empty()) return std::nullopt;
    event.data = nlohmann::json::parse(data, nullptr, false);
    // Only a JSON object is accepted as data.
    if (event.data.is_discarded() || !event.data.is_object()) return std::nullopt;
    return event;
}

void apply_event(MessageRecord& answer, const AnswerEvent& event) {
    const auto& data = event.data;
    if (event.type == "text_delta") {
        answer.content += text_field(data, "delta").value_or("");
    } else if (event.type == "reasoning_delta") {
        // The first reasoning delta starts from an empty string.
        answer.reasoning = answer.reasoning.value_or("") + text_field(data, "delta").value_or("");
    } else if (event.type == "message_start") {
        if (auto model = text_field(data, "model")) answer.model = std::move(model);
    } else if (event.type == "skill_selected") {
        // Both fields are overwritten, becoming nullopt when absent.
        answer.skill_id = text_field(data, "skill_id");
        answer.skill_name = text_field(data, "name");
    } else if (event.type == "usage") {
        answer.usage = data;
    } else if (event.type == "sources") {
        // Sources change only when "items" is an array. Unknown event types leave the answer
        // unchanged.
        if (data.contains("items") && data["items"].is_array()) answer.sources = data["items"];
    } else if (event.type == "tool_call_start") {
        answer.tool_calls.push_back(
            {{"id", data.value("tool_call_id", "")},
             {"name", data.value("name", "")},
             {"arguments", data.value("arguments", nlohmann::json::object())},
             {"result", nullptr},
             {"status", "running"},
             {"duration_ms", nullptr}});
    } else if (event.type == "tool_call_end") {
        end_tool_call(answer, data);
    }
}

}  // namespace veyrak::standin
