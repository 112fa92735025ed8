// JSON columns are stored as their text and parsed back when read; a column that no longer parses
// reads as its empty form rather than failing the whole conversation.
#include "store/conversations_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// Column order is the index order read_conversation uses, and that aggregate also relies on it
// matching ConversationRecord's field order.
constexpr const char* kConversationColumns =
    "SELECT id, user_id, title, project_id, skill_id, model, summary, created_ms, updated_ms "
    "FROM conversations ";

// The attachments, tool_calls, sources and usage columns hold JSON text; usage and reasoning_ms
// may be NULL.
constexpr const char* kMessageColumns =
    "SELECT id, conversation_id, position, role, content, attachments, tool_calls, sources, usage, "
    "model, skill_id, skill_name, reasoning, reasoning_ms, folded, created_ms FROM messages ";

ConversationRecord read_conversation(const Statement& row) {
    return {row.text(0),          row.text(1),          row.text(2),
            row.optional_text(3), row.optional_text(4), row.optional_text(5),
            row.optional_text(6), row.integer(7),       row.integer(8)};
}

// Parses without exceptions: malformed text yields a discarded value, which is swapped for
// fallback, e.g. "[1," read for attachments gives an empty array.
nlohmann::json parse_or(const std::string& text, nlohmann::json fallback) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    return parsed.is_discarded() ? fallback : parsed;
}

MessageRecord read_message(const Statement& row) {
    MessageRecord message;
    message.id = row.text(0);
    message.conversation_id = row.text(1);
    message.position = row.integer(2);
    message.role = row.text(3);
    message.content = row.text(4);
    message.attachments = parse_or(row.text(5), nlohmann::json::array());
    message.tool_calls = parse_or(row.text(6), nlohmann::json::array());
    message.sources = parse_or(row.text(7), nlohmann::json::array());
    // usage is kept only when it parses to a JSON object; NULL, bad text or any other JSON type
    // leaves it empty.
    if (!row.is_null(8)) {
        auto usage = parse_or(row.text(8), nullptr);
        if (usage.is_object()) message.usage = std::move(usage);
    }
    message.model = row.optional_text(9);
    message.skill_id = row.optional_text(10);
    message.skill_name = row.optional_text(11);
    message.reasoning = row.optional_text(12);
    if (!row.is_null(13)) message.reasoning_ms = row.integer(13);
    // folded is stored as an integer; any non-zero value reads as true.
    message.folded = row.integer(14) != 0;
    message.created = row.integer(15);
    return message;
}

// Empty usage binds NULL; otherwise the object is written back as compact JSON text.
std::optional<std::string> usage_text(const MessageRecord& message) {
    if (!message.usage) return std::nullopt;
    return message.usage->dump();
}

// Returns the statement so binding can continue in a chain; an empty number binds NULL.
Statement& bind_optional(Statement& statement, int index, std::optional<std::int64_t> number) {
    return number ? statement.bind(index, *number) : statement.bind(index, std::nullopt);
}

}  // namespace

// Most recently updated first; equal times fall back to creation time and then id, so the order is
// the same on every call.
std::vector<ConversationRecord> ConversationsRepository::list(const std::string& user_id) {
    auto statement = database_.connection().prepare(
        std::string(kConversationColumns) +
        "WHERE user_id = ? ORDER BY updated_ms DESC, created_ms DESC, id");
    statement.bind(1, user_id);
    std::vector<ConversationRecord> records;
    while (statement.step()) records.push_back(read_conversation(statement));
    return records;
}

std::optional<ConversationRecord> ConversationsRepository::find(Connection& db,
                                                                const std::string& user_id,
                                                                const std::string& id) {
    // Owner and id must both match, so another user's conversation reads as absent.
    auto statement = db.prepare(std::string(kConversationColumns) + "WHERE id = ? AND user_id = ?");
    statement.bind(1, id).bind(2, user_id);
    if (!statement.step()) return std::nullopt;
    return read_conversation(statement);
}

std::optional<ConversationRecord> ConversationsRepository::find(const std::string& user_id,
                                                                const std::string& id) {
    return find(database_.connection(), user_id, id);
}

// The caller's id is replaced, created and updated both take now, and summary is written as NULL.
ConversationRecord ConversationsRepository::create(ConversationRecord record, Milliseconds now) {
    record.id = random_id();
    record.created = record.updated = now;
    database_.connection()
        .prepare(
            "INSERT INTO conversations (id, user_id, title, project_id, skill_id, model, summary, "
            "created_ms, updated_ms) VALUES (?, ?, ?, ?, ?, ?, NULL, ?, ?)")
        .bind(1, record.id)
        .bind(2, record.user_id)
        .bind(3, record.title)
        .bind(4, record.project_id)
        .bind(5, record.skill_id)
        .bind(6, record.model)
        .bind(7, now)
        .bind(8, now)
        .run();
    return record;
}

bool ConversationsRepository::rename(const std::string& user_id, const std::string& id,
                                     const std::string& title, Milliseconds now) {
    auto& db = database_.connection();
    // Bumps updated_ms too, which moves the conversation to the top of list().
    db.prepare("UPDATE conversations SET title = ?, updated_ms = ? WHERE id = ? AND user_id = ?")
        .bind(1, title)
        .bind(2, now)
        .bind(3, id)
        .bind(4, user_id)
        .run();
    // changes() is 1 only when a row with this id and owner existed; false means unknown or owned
    // by someone else.
    return db.changes() == 1;
}

bool ConversationsRepository::remove(const std::string& user_id, const std::string& id) {
    auto& db = database_.connection();
    db.prepare("DELETE FROM conversations WHERE id = ? AND user_id = ?")
        .bind(1, id)
        .bind(2, user_id)
        .run();
    // Same rule as rename: false for an unknown id or another user's conversation, with nothing
    // deleted.
    return db.changes() == 1;
}

void ConversationsRepository::touch(Connection& db, const std::string& id, Milliseconds now) {
    // touch, set_title and set_summary match by id alone with no owner check, on the caller's
    // connection.
    db.prepare("UPDATE conversations SET updated_ms = ? WHERE id = ?")
        .bind(1, now)
        .bind(2, id)
        .run();
}

void ConversationsRepository::set_title(Connection& db, const std::string& id,
                                        const std::string& title) {
    // Unlike rename, this leaves updated_ms unchanged.
    db.prepare("UPDATE conversations SET title = ? WHERE id = ?").bind(1, title).bind(2, id).run();
}

void ConversationsRepository::set_summary(Connection& db, const std::string& id,
                                          const std::string& summary) {
    db.prepare("UPDATE conversations SET summary = ? WHERE id = ?")
        .bind(1, summary)
        .bind(2, id)
        .run();
}

std::vector<MessageRecord> ConversationsRepository::messages(Connection& db,
                                                             const std::string& conversation_id) {
    auto statement =
        db.prepare(std::string(kMessageColumns) + "WHERE conversation_id = ? ORDER BY position");
    statement.bind(1, conversation_id);
    std::vector<MessageRecord> records;
    while (statement.step()) records.push_back(read_message(statement));
    return records;
}

std::vector<MessageRecord> ConversationsRepository::messages(const std::string& conversation_id) {
    return messages(database_.connection(), conversation_id);
}

MessageRecord ConversationsRepository::append(Connection& db, MessageRecord message) {
    // COALESCE turns an empty conversation's NULL maximum into 0, so the first message gets
    // position 1; with positions 1 to 4 present the next is 5.
    auto last =
        db.prepare("SELECT COALESCE(MAX(position), 0) FROM messages WHERE conversation_id = ?");
    last.bind(1, message.conversation_id);
    // An aggregate without GROUP BY always yields one row, so the step result needs no check.
    last.step();
    // Positions come from the current maximum, so after remove_from deletes 3 onward the next
    // append takes 3 again.
    message.position = last.integer(0) + 1;
    // The caller's id and position are replaced; created is stored as the caller set it.
    message.id = random_id();
    auto insert = db.prepare(
        "INSERT INTO messages (id, conversation_id, position, role, content, attachments, "
        "tool_calls, sources, usage, model, skill_id, skill_name, reasoning, reasoning_ms, folded, "
        "created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, message.id)
        .bind(2, message.conversation_id)
        .bind(3, message.position)
        .bind(4, message.role)
        .bind(5, message.content)
        .bind(6, message.attachments.dump())
        .bind(7, message.tool_calls.dump())
        .bind(8, message.sources.dump())
        .bind(9, usage_text(message))
        .bind(10, message.model)
        .bind(11, message.skill_id)
        .bind(12, message.skill_name)
        .bind(13, message.reasoning);
    // bind_optional returns the statement so the chain continues; folded goes in as 0 or 1.
    bind_optional(insert, 14, message.reasoning_ms)
        .bind(15, std::int64_t{message.folded})
        .bind(16, message.created)
        .run();
    return message;
}

void ConversationsRepository::remove_from(Connection& db, const std::string& conversation_id,
                                          std::int64_t position) {
    // Deletes the message at position and every later one; e.g. position 3 over messages 1 to 5
    // leaves 1 and 2.
    db.prepare("DELETE FROM messages WHERE conversation_id = ? AND position >= ?")
        .bind(1, conversation_id)
        .bind(2, position)
        .run();
}

// Rewrites an existing answer by id, leaving role, position, attachments, folded and created as
// they were; an unknown id changes nothing.
void ConversationsRepository::save_answer(const MessageRecord& message) {
    auto update = database_.connection().prepare(
        "UPDATE messages SET content = ?, tool_calls = ?, sources = ?, usage = ?, model = ?, "
        "skill_id = ?, skill_name = ?, reasoning = ?, reasoning_ms = ? WHERE id = ?");
    update.bind(1, message.content)
        .bind(2, message.tool_calls.dump())
        .bind(3, message.sources.dump())
        .bind(4, usage_text(message))
        .bind(5, message.model)
        .bind(6, message.skill_id)
        .bind(7, message.skill_name)
        .bind(8, message.reasoning);
    bind_optional(update, 9, message.reasoning_ms).bind(10, message.id).run();
}

void ConversationsRepository::set_folded(Connection& db, const std::string& message_id,
                                         bool folded) {
    // Matched by message id alone, on the caller's connection.
    db.prepare("UPDATE messages SET folded = ? WHERE id = ?")
        .bind(1, std::int64_t{folded})
        .bind(2, message_id)
        .run();
}

// Searches every tool call of every message in the user's conversations for a result file with
// this id, and returns that file's filename with the call's arguments.content, or nullopt.
std::optional<GeneratedFile> ConversationsRepository::find_generated_file(
    const std::string& user_id, const std::string& file_id) {
    // Results are model-made JSON of any shape: entries that are not objects are skipped inside
    // CASE, which SQLite evaluates in order, so json_extract never sees a bare text value.
    auto statement = database_.connection().prepare(
        "SELECT json_extract(file.value, '$.filename'), json_extract(call.value, "
        "'$.arguments.content') FROM conversations c JOIN messages m ON m.conversation_id = c.id, "
        "json_each(m.tool_calls) AS call, "
        "json_each(CASE WHEN call.type = 'object' AND json_type(call.value, '$.result.files') = "
        "'array' THEN json_extract(call.value, '$.result.files') ELSE '[]' END) AS file "
        "WHERE c.user_id = ? AND "
        "CASE WHEN file.type = 'object' THEN json_extract(file.value, '$.id') = ? "
        "AND json_type(file.value, '$.filename') = 'text' "
        "AND json_type(call.value, '$.arguments.content') = 'text' ELSE 0 END LIMIT 1");
    // LIMIT 1 returns a single match; if several calls list the same file id, which one comes back
    // is unspecified, as the query has no ORDER BY.
    statement.bind(1, user_id).bind(2, file_id);
    if (!statement.step()) return std::nullopt;
    // The WHERE clause already required both values to be JSON text, so both columns read here as
    // strings.
    return GeneratedFile{statement.text(0), statement.text(1)};
}

}  // namespace veyrak::standin
