// The rules of a conversation that span its row and its messages, each run in one transaction: a
// turn starting (send, regenerate, edit and resend), an answer being kept, compaction, and the
// estimate of the context the next request would need.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "store/attachments_repository.hpp"
#include "store/conversations_repository.hpp"

namespace veyrak::standin {

enum class TurnKind { send, regenerate, edit };

struct TurnRequest {
    std::string user_id;
    std::string conversation_id;
    TurnKind kind = TurnKind::send;
    std::string content;          // send and edit
    std::string edit_message_id;  // edit
    std::optional<std::string> model;
    std::vector<std::string> attachment_ids;  // send: files the new message carries
};

struct TurnStart {
    ConversationRecord conversation;
    // What the model sees, oldest first: the messages that are not folded, the new user message
    // last.
    std::vector<MessageRecord> history;
    // The answer's row, already stored empty, so a cut stream still leaves its message behind.
    MessageRecord answer;
    // The files of the user message being answered.
    std::vector<AttachmentRecord> attachments;
};

enum class TurnRefusal { no_conversation, no_user_message, no_such_message, no_attachment };

// Longest title taken from the first message of an untitled conversation, in characters.
inline constexpr size_t kTitleLength = 60;

// The attachments a message names must be the caller's own; they are tied to the message that
// carries them.
std::variant<TurnStart, TurnRefusal> begin_turn(ConversationsRepository& conversations,
                                                AttachmentsRepository& attachments,
                                                const TurnRequest& request, Milliseconds now);

// Stores what the answer holds so far and marks the conversation as just updated.
void keep_answer(ConversationsRepository& conversations, const MessageRecord& answer,
                 Milliseconds now);

struct CompactionResult {
    int folded_messages = 0;
    std::int64_t before_tokens = 0;
    std::int64_t after_tokens = 0;
};

// The latest exchange stays unfolded so the thread keeps its context.
inline constexpr size_t kMessagesKeptByCompaction = 2;

std::optional<CompactionResult> compact(ConversationsRepository& conversations,
                                        const std::string& user_id,
                                        const std::string& conversation_id, Milliseconds now);

// A rough size of a text in tokens, and the beginning of a text within a number of them.
std::int64_t text_tokens(const std::string& text);
std::string first_tokens(const std::string& text, std::int64_t tokens);

// A rough size of the next request in tokens: the summary and every message not folded.
std::int64_t estimate_tokens(const std::optional<std::string>& summary,
                             const std::vector<MessageRecord>& messages);

// The first characters of a text on one line, cut at a character boundary.
std::string excerpt(const std::string& text, size_t characters);

}  // namespace veyrak::standin
