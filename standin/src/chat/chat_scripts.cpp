/*
 * A mutex guards the map of scripts by conversation id. set replaces an earlier script under the
 * same id, and take removes what it returns, trying the conversation's id before the empty one.
 */
#include "chat/chat_scripts.hpp"

namespace veyrak::standin {

void ChatScripts::set(const std::string& conversation_id, ChatScript script) {
    std::lock_guard lock(mutex_);
    scripts_[conversation_id] = std::move(script);
}

std::optional<ChatScript> ChatScripts::take(const std::string& conversation_id) {
    std::lock_guard lock(mutex_);
    for (const auto& key : {conversation_id, std::string()}) {
        const auto found = scripts_.find(key);
        if (found == scripts_.end()) continue;
        auto script = std::move(found->second);
        scripts_.erase(found);
        return script;
    }
    return std::nullopt;
}

void ChatScripts::clear() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

}  // namespace veyrak::standin
