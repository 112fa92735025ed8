// Scripted chat answers for tests: the next answer of one conversation (or of any) as an exact list
// of raw event-stream blocks, pauses and a dropped connection. Each script is used once.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace veyrak::standin {

struct ScriptStep {
    std::string raw;  // written as it is; "{{message_id}}" becomes the answer's stored id
    std::chrono::milliseconds pause{0};
    bool disconnect = false;
};

using ChatScript = std::vector<ScriptStep>;

class ChatScripts {
  public:
    // An empty conversation id sets the script of whichever conversation answers next.
    void set(const std::string& conversation_id, ChatScript script);
    // The conversation's own script first, then the one for any conversation.
    std::optional<ChatScript> take(const std::string& conversation_id);
    void clear();

  private:
    std::mutex mutex_;
    std::map<std::string, ChatScript> scripts_;
};

}  // namespace veyrak::standin
