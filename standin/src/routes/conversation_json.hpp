// The JSON forms of conversations and messages that the client reads.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "store/conversations_repository.hpp"

namespace veyrak::standin {

nlohmann::json conversation_summary_json(const ConversationRecord& conversation);
nlohmann::json conversation_detail_json(const ConversationRecord& conversation,
                                        const std::vector<MessageRecord>& messages);
nlohmann::json message_json(const MessageRecord& message);

}  // namespace veyrak::standin
