// Every rule here reads and then writes, so each runs in BEGIN IMMEDIATE: two turns of one
// conversation started at once get consecutive positions instead of a conflict.
#include "chat/conversation_turns.hpp"

#include <algorithm>

namespace veyrak::standin {

namespace {

// A common rule of thumb for English text: about four characters per token.
constexpr std::int64_t kCharactersPerToken = 4;
// What each message costs beyond its text (role and separators).
constexpr std::int64_t kTokensPerMessage = 4;

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "héllo" is 6 bytes and 5
// characters.
std::int64_t character_count(const std::string& text) {
    return std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    });
}

// Drops messages folded away by compaction and keeps the order of the rest.
std::vector<MessageRecord> unfolded(std::vector<MessageRecord> messages) {
    std::erase_if(messages, [](const MessageRecord& message) { return message.folded; });
    return messages;
}

MessageRecord new_message(const std::string& conversation_id, std::string role, Milliseconds now) {
    MessageRecord message;
    message.conversation_id = conversation_id;
    message.role = std::move(role);
    message.created = now;
    return message;
}

// Cuts the thread where the turn replaces it and returns the user message the turn answers, or a
// refusal.
std::variant<MessageRecord, TurnRefusal> place_user_message(
    ConversationsRepository& conversations, Connection& db, const TurnRequest& request,
    const std::vector<MessageRecord>& thread, Milliseconds now, nlohmann::json sent_attachments) {
    // A send appends a new user message with the sent files, and a regenerate reuses the last user
    // message. An edit replaces a user message by id with new content and the old message's files,
    // ignoring the files sent.
    switch (request.kind) {
        case TurnKind::send: {
            auto message = new_message(request.conversation_id, "user", now);
            message.content = request.content;
            message.attachments = std::move(sent_attachments);
            return conversations.append(db, std::move(message));
        }
        case TurnKind::regenerate: {
            const auto last_user = std::find_if(thread.rbegin(), thread.rend(),
                                                [](const auto& m) { return m.role == "user"; });
            if (last_user == thread.rend()) return TurnRefusal::no_user_message;
            // Starting one past the user message removes only what came after it.
            conversations.remove_from(db, request.conversation_id, last_user->position + 1);
            return *last_user;
        }
        case TurnKind::edit: {
            const auto edited = std::find_if(thread.begin(), thread.end(), [&](const auto& m) {
                return m.id == request.edit_message_id && m.role == "user";
            });
            if (edited == thread.end()) return TurnRefusal::no_such_message;
            auto message = new_message(request.conversation_id, "user", now);
            message.content = request.content;
            message.attachments = edited->attachments;
            // Removing from the edited message's own position deletes it and everything after, so
            // the new message is appended where it stood.
            conversations.remove_from(db, request.conversation_id, edited->position);
            return conversations.append(db, std::move(message));
        }
    }
    return TurnRefusal::no_such_message;
}

// The caller's attachments by id, in the order given, or nothing when one is not theirs.
std::optional<std::vector<AttachmentRecord>> owned_attachments(
    AttachmentsRepository& attachments, Connection& db, const std::string& user_id,
    const std::vector<std::string>& ids) {
    // All or nothing: one missing or foreign id refuses the whole list, while no ids give an empty
    // list.
    std::vector<AttachmentRecord> found;
    for (const auto& id : ids) {
        auto record = attachments.find(db, user_id, id);
        if (!record) return std::nullopt;
        found.push_back(std::move(*record));
    }
    return found;
}

std::vector<std::string> referenced_ids(const nlohmann::json& references) {
    std::vector<std::string> ids;
    for (const auto& reference : references) {
        // Entries that are not objects or lack a string id are skipped.
        if (reference.is_object() && reference.value("id", nlohmann::json()).is_string()) {
            ids.push_back(reference["id"].get<std::string>());
        }
    }
    return ids;
}

nlohmann::json references_of(const std::vector<AttachmentRecord>& records) {
    auto references = nlohmann::json::array();
    for (const auto& record : records) {
        references.push_back({{"id", record.id}, {"filename", record.filename}});
    }
    return references;
}

}  // namespace

// Keeps at most the given number of code points, turns newlines, returns and tabs into spaces,
// then trims spaces. The cut comes first, so leading blanks use up the budget: "  a\nb c" with 3
// gives "a".
std::string excerpt(const std::string& text, size_t characters) {
    std::string line;
    size_t count = 0;
    for (const char byte : text) {
        const bool starts_character = (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
        if (starts_character && count++ == characters) break;
        line += (byte == '\n' || byte == '\r' || byte == '\t') ? ' ' : byte;
    }
    const auto first = line.find_first_not_of(' ');
    const auto last = line.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : line.substr(first, last - first + 1);
}

std::variant<TurnStart, TurnRefusal> begin_turn(ConversationsRepository& conversations,
                                                AttachmentsRepository& attachments,
                                                const TurnRequest& request, Milliseconds now) {
    return conversations.database().immediate(
        [&](Connection& db) -> std::variant<TurnStart, TurnRefusal> {
            auto conversation = conversations.find(db, request.user_id, request.conversation_id);
            if (!conversation) return TurnRefusal::no_conversation;
            const auto sent =
                owned_attachments(attachments, db, request.user_id, request.attachment_ids);
            // Every refusal is returned before the turn's first write.
            if (!sent) return TurnRefusal::no_attachment;
            const auto thread = conversations.messages(db, conversation->id);
            auto placed =
                place_user_message(conversations, db, request, thread, now, references_of(*sent));
            if (const auto* refusal = std::get_if<TurnRefusal>(&placed)) return *refusal;
            // The files are resolved again from the placed message's references; for an edit or
            // regenerate those are the earlier message's. If any one of them is no longer the
            // caller's, none are carried.
            const auto& user_message = std::get<MessageRecord>(placed);
            // An edited message keeps its files; they may have been removed since.
            auto carried = owned_attachments(attachments, db, request.user_id,
                                             referenced_ids(user_message.attachments))
                               .value_or(std::vector<AttachmentRecord>{});
            // A regenerate answers an existing message, so only a send or an edit links the files
            // to the freshly appended one.
            if (request.kind != TurnKind::regenerate) {
                for (const auto& record : carried) {
                    attachments.link(db, record.id, conversation->id, user_message.id);
                }
            }

            // Only an untitled conversation takes its title from this message, so later turns keep
            // the first title.
            if (conversation->title.empty()) {
                conversation->title = excerpt(user_message.content, kTitleLength);
                conversations.set_title(db, conversation->id, conversation->title);
            }
            auto answer = new_message(conversation->id, "assistant", now);
            // The answer reads the turn's files and links them by name; carrying their references
            // lets those links open the attachments.
            answer.attachments = references_of(carried);
            // The request's model, when given, wins over the conversation's.
            answer.model = request.model ? request.model : conversation->model;
            answer = conversations.append(db, std::move(answer));
            conversations.touch(db, conversation->id, now);
            // The returned conversation mirrors the stored touch time.
            conversation->updated = now;

            // The history is read after the cut and both appends, so it holds exactly the unfolded
            // thread the answer continues.
            auto history = unfolded(conversations.messages(db, conversation->id));
            history.pop_back();  // the empty answer itself
            return TurnStart{std::move(*conversation), std::move(history), std::move(answer),
                             std::move(carried)};
        });
}

// Saves the answer and touches the conversation in one transaction; AnswerWriter calls it when it
// goes, also after a cut stream.
void keep_answer(ConversationsRepository& conversations, const MessageRecord& answer,
                 Milliseconds now) {
    conversations.database().immediate([&](Connection& db) {
        conversations.save_answer(answer);
        conversations.touch(db, answer.conversation_id, now);
    });
}

// Returns nullopt when the conversation is not the user's. With no more than
// kMessagesKeptByCompaction open messages nothing changes and both counts match. Otherwise the
// oldest ones fold, and each non-tool message adds a "- role: excerpt" line of up to 120
// characters to the summary.
std::optional<CompactionResult> compact(ConversationsRepository& conversations,
                                        const std::string& user_id,
                                        const std::string& conversation_id, Milliseconds now) {
    return conversations.database().immediate(
        [&](Connection& db) -> std::optional<CompactionResult> {
            const auto conversation = conversations.find(db, user_id, conversation_id);
            if (!conversation) return std::nullopt;
            const auto open = unfolded(conversations.messages(db, conversation_id));
            CompactionResult result;
            result.before_tokens = estimate_tokens(conversation->summary, open);
            if (open.size() <= kMessagesKeptByCompaction) {
                result.after_tokens = result.before_tokens;
                return result;
            }
            const auto fold_count = open.size() - kMessagesKeptByCompaction;
            std::string summary = conversation->summary.value_or("");
            for (size_t index = 0; index < fold_count; ++index) {
                const auto& message = open[index];
                conversations.set_folded(db, message.id, true);
                // Tool messages are folded but leave no line in the summary.
                if (message.role == "tool") continue;
                if (!summary.empty()) summary += '\n';
                summary += "- " + message.role + ": " + excerpt(message.content, 120);
            }
            conversations.set_summary(db, conversation_id, summary);
            conversations.touch(db, conversation_id, now);
            const std::vector<MessageRecord> kept(open.end() - kMessagesKeptByCompaction,
                                                  open.end());
            result.folded_messages = static_cast<int>(fold_count);
            // The after count covers only the new summary and the kept messages.
            result.after_tokens = estimate_tokens(summary, kept);
            return result;
        });
}

// Rounds up, so any non-empty text costs at least one token: 1 to 4 characters give 1, 5 give 2,
// and empty gives 0.
std::int64_t text_tokens(const std::string& text) {
    return (character_count(text) + kCharactersPerToken - 1) / kCharactersPerToken;
}

// Keeps tokens * 4 code points and stops on the first byte of the next one, so no character is
// split. A negative count gives an empty string, and a shorter text comes back whole.
std::string first_tokens(const std::string& text, std::int64_t tokens) {
    auto characters = std::max<std::int64_t>(tokens, 0) * kCharactersPerToken;
    size_t end = 0;
    for (; end < text.size(); ++end) {
        const bool starts_character = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
        if (starts_character && characters-- == 0) break;
    }
    return text.substr(0, end);
}

std::int64_t estimate_tokens(const std::optional<std::string>& summary,
                             const std::vector<MessageRecord>& messages) {
    // A summary costs as much as one more message, and folded messages add nothing even when
    // passed in. No summary and one message "hello" give 2 + 4 = 6.
    std::int64_t tokens = summary ? text_tokens(*summary) + kTokensPerMessage : 0;
    for (const auto& message : messages) {
        if (!message.folded) tokens += text_tokens(message.content) + kTokensPerMessage;
    }
    return tokens;
}

}  // namespace veyrak::standin
