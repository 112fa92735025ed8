// Prepared statements over the attachments table; ids are random, so a guessed id finds nothing.
#include "store/attachments_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// Column order matches both read_attachment's indices and the field order of AttachmentRecord.
constexpr const char* kColumns =
    "SELECT id, user_id, filename, mime, size_bytes, stored_name, conversation_id, message_id, "
    "created_ms FROM attachments ";

AttachmentRecord read_attachment(const Statement& row) {
    // Aggregate initialisation fills fields in declaration order, so the column list and the
    // struct fields must stay in the same sequence.
    return {row.text(0), row.text(1),          row.text(2),          row.text(3),   row.integer(4),
            row.text(5), row.optional_text(6), row.optional_text(7), row.integer(8)};
}

}  // namespace

// conversation_id and message_id are left out of the insert, so a new attachment is tied to no
// message until link() sets them.
AttachmentRecord AttachmentsRepository::create(AttachmentRecord record, Milliseconds now) {
    record.id = random_id();
    record.created = now;
    database_.connection()
        .prepare(
            "INSERT INTO attachments (id, user_id, filename, mime, size_bytes, stored_name, "
            "created_ms) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, record.id)
        .bind(2, record.user_id)
        .bind(3, record.filename)
        .bind(4, record.mime)
        .bind(5, record.size_bytes)
        .bind(6, record.stored_name)
        .bind(7, record.created)
        .run();
    return record;
}

// Same lookup as the overload below, on the repository's own connection.
std::optional<AttachmentRecord> AttachmentsRepository::find(const std::string& user_id,
                                                            const std::string& id) {
    return find(database_.connection(), user_id, id);
}

std::optional<AttachmentRecord> AttachmentsRepository::find(Connection& db,
                                                            const std::string& user_id,
                                                            const std::string& id) {
    // The owner is part of the match, so another user's attachment id gives nullopt.
    auto statement = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
    statement.bind(1, id).bind(2, user_id);
    if (!statement.step()) return std::nullopt;
    return read_attachment(statement);
}

// Only attachments already tied to the conversation by link() are returned.
std::vector<AttachmentRecord> AttachmentsRepository::in_conversation(
    Connection& db, const std::string& conversation_id) {
    // Ids are random: rows made in the same millisecond keep the order they were made in.
    auto statement =
        db.prepare(std::string(kColumns) + "WHERE conversation_id = ? ORDER BY created_ms, rowid");
    statement.bind(1, conversation_id);
    std::vector<AttachmentRecord> records;
    while (statement.step()) records.push_back(read_attachment(statement));
    return records;
}

void AttachmentsRepository::link(Connection& db, const std::string& id,
                                 const std::string& conversation_id,
                                 const std::string& message_id) {
    // Matches by id alone, with no owner check; a second call overwrites the conversation and
    // message set by the first.
    db.prepare("UPDATE attachments SET conversation_id = ?, message_id = ? WHERE id = ?")
        .bind(1, conversation_id)
        .bind(2, message_id)
        .bind(3, id)
        .run();
}

}  // namespace veyrak::standin
