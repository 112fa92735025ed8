// Conversations and their messages as plain records. Each user sees only their own conversations:
// every read and change of a conversation names its owner. The methods that take a Connection run
// inside a transaction the caller holds (see chat/conversation_turns.hpp).
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct ConversationRecord {
    std::string id;
    std::string user_id;
    std::string title;
    std::optional<std::string> project_id;
    std::optional<std::string> skill_id;
    std::optional<std::string> model;
    std::optional<std::string> summary;
    Milliseconds created = 0;
    Milliseconds updated = 0;
};

struct MessageRecord {
    std::string id;
    std::string conversation_id;
    std::int64_t position = 0;
    std::string role;  // "user", "assistant" or "tool"
    std::string content;
    nlohmann::json attachments = nlohmann::json::array();  // [{id, filename}]
    nlohmann::json tool_calls = nlohmann::json::array();
    nlohmann::json sources = nlohmann::json::array();
    std::optional<nlohmann::json> usage;
    std::optional<std::string> model;
    std::optional<std::string> skill_id;
    std::optional<std::string> skill_name;
    std::optional<std::string> reasoning;
    std::optional<std::int64_t> reasoning_ms;
    bool folded = false;
    Milliseconds created = 0;
};

// A file an answer's tool wrote: the name from the call's result, the content from its arguments.
struct GeneratedFile {
    std::string filename;
    std::string content;
};

class ConversationsRepository {
  public:
    explicit ConversationsRepository(Database& database) : database_(database) {}

    Database& database() { return database_; }

    // Newest first.
    std::vector<ConversationRecord> list(const std::string& user_id);
    std::optional<ConversationRecord> find(const std::string& user_id, const std::string& id);
    std::optional<ConversationRecord> find(Connection& db, const std::string& user_id,
                                           const std::string& id);
    // Fills in id, created and updated.
    ConversationRecord create(ConversationRecord record, Milliseconds now);
    bool rename(const std::string& user_id, const std::string& id, const std::string& title,
                Milliseconds now);
    bool remove(const std::string& user_id, const std::string& id);
    void touch(Connection& db, const std::string& id, Milliseconds now);
    void set_title(Connection& db, const std::string& id, const std::string& title);
    void set_summary(Connection& db, const std::string& id, const std::string& summary);

    // Oldest first.
    std::vector<MessageRecord> messages(const std::string& conversation_id);
    std::vector<MessageRecord> messages(Connection& db, const std::string& conversation_id);
    // Appends after the last message; fills in id and position.
    MessageRecord append(Connection& db, MessageRecord message);
    // Removes the message at `position` and every later one.
    void remove_from(Connection& db, const std::string& conversation_id, std::int64_t position);
    // Writes what an answer produced into an existing message.
    void save_answer(const MessageRecord& message);
    void set_folded(Connection& db, const std::string& message_id, bool folded);

    // The file with this id that a tool call in one of the user's conversations wrote.
    std::optional<GeneratedFile> find_generated_file(const std::string& user_id,
                                                     const std::string& file_id);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
