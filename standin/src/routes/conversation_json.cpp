/*
 * Turns conversation and message records into the JSON the client reads. The summary form carries
 * id, title, both timestamps and the project; the detail form starts from that summary and adds
 * skill, model, a summary object and every message in the order given, each built by message_json.
 * Optional conversation values always keep their key and hold null when absent. Optional message
 * values such as model, skill and reasoning are left out of the object entirely when absent.
 */
#include "routes/conversation_json.hpp"

namespace veyrak::standin {

namespace {

// A missing string becomes a default-constructed json, which is null, so the key is still written.
nlohmann::json optional_json(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json();
}

}  // namespace

nlohmann::json conversation_summary_json(const ConversationRecord& conversation) {
    return {{"id", conversation.id},
            {"title", conversation.title},
            {"created_at", format_timestamp(conversation.created)},
            {"updated_at", format_timestamp(conversation.updated)},
            {"project_id", optional_json(conversation.project_id)}};
}

nlohmann::json conversation_detail_json(const ConversationRecord& conversation,
                                        const std::vector<MessageRecord>& messages) {
    auto detail = conversation_summary_json(conversation);
    detail["skill_id"] = optional_json(conversation.skill_id);
    detail["model"] = optional_json(conversation.model);
    // A stored summary is wrapped as an object under "text"; with no summary the key holds null
    // rather than an empty object.
    detail["summary"] =
        conversation.summary ? nlohmann::json{{"text", *conversation.summary}} : nlohmann::json();
    auto items = nlohmann::json::array();
    for (const auto& message : messages) items.push_back(message_json(message));
    detail["messages"] = std::move(items);
    return detail;
}

nlohmann::json message_json(const MessageRecord& message) {
    nlohmann::json json = {{"id", message.id},
                           {"role", message.role},
                           {"content", message.content},
                           {"attachments", message.attachments},
                           {"tool_calls", message.tool_calls},
                           {"sources", message.sources},
                           {"created_at", format_timestamp(message.created)},
                           {"usage", message.usage ? *message.usage : nlohmann::json()},
                           {"folded", message.folded}};
    if (message.model) json["model"] = *message.model;
    if (message.skill_id) json["skill_id"] = *message.skill_id;
    if (message.skill_name) json["skill_name"] = *message.skill_name;
    if (message.reasoning) json["reasoning"] = *message.reasoning;
    // Each of these keys appears only when the record has the value, so the client must treat them
    // as possibly missing.
    if (message.reasoning_ms) json["reasoning_ms"] = *message.reasoning_ms;
    return json;
}

}  // namespace veyrak::standin
