// The share token is kept as it is, not hashed: the owner is shown the link again every time the
// artifact is fetched, so the server must be able to rebuild it.
#include "store/artifacts_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// Column order fixed here is the order read_artifact reads by index; the trailing space lets each
// caller append its WHERE clause directly.
constexpr const char* kColumns =
    "SELECT id, user_id, conversation_id, message_id, title, kind, content, version, visibility, "
    "expires_ms, share_token, created_ms FROM artifacts ";

// Maps one row to a record by column index; message_id and expires_ms may be NULL, and a NULL
// expiry leaves expires empty instead of reading as zero.
ArtifactRecord read_artifact(const Statement& row) {
    ArtifactRecord record;
    record.id = row.text(0);
    record.user_id = row.text(1);
    record.conversation_id = row.text(2);
    record.message_id = row.optional_text(3);
    record.title = row.text(4);
    record.kind = row.text(5);
    record.content = row.text(6);
    record.version = row.integer(7);
    record.visibility = row.text(8);
    if (!row.is_null(9)) record.expires = row.integer(9);
    record.share_token = row.text(10);
    record.created = row.integer(11);
    return record;
}

// Matches on both id and owner, so an id belonging to another user gives nullopt just like an
// unknown id. It takes a connection so the methods below can do their lookup through the same
// connection as their update.
std::optional<ArtifactRecord> find_in(Connection& db, const std::string& user_id,
                                      const std::string& id) {
    auto statement = db.prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
    statement.bind(1, id).bind(2, user_id);
    if (!statement.step()) return std::nullopt;
    return read_artifact(statement);
}

}  // namespace

// The caller's id, share_token and created are overwritten; version and visibility are stored as
// given, so a record left at its defaults goes in as version 1 and "private".
ArtifactRecord ArtifactsRepository::create(Connection& db, ArtifactRecord record,
                                           Milliseconds now) {
    record.id = random_id();
    record.share_token = random_secret();
    record.created = now;
    auto statement = db.prepare(
        "INSERT INTO artifacts (id, user_id, conversation_id, message_id, title, kind, content, "
        "version, visibility, expires_ms, share_token, created_ms) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    statement.bind(1, record.id)
        .bind(2, record.user_id)
        .bind(3, record.conversation_id)
        .bind(4, record.message_id)
        .bind(5, record.title)
        .bind(6, record.kind)
        .bind(7, record.content)
        .bind(8, record.version)
        .bind(9, record.visibility);
    // An absent expiry is bound as SQL NULL, so the row reads back with expires empty.
    if (record.expires) {
        statement.bind(10, *record.expires);
    } else {
        statement.bind(10, std::nullopt);
    }
    statement.bind(11, record.share_token).bind(12, record.created).run();
    return record;
}

std::optional<ArtifactRecord> ArtifactsRepository::find(const std::string& user_id,
                                                        const std::string& id) {
    return find_in(database_.connection(), user_id, id);
}

// No owner, visibility or expiry check is made here: any row holding this token is returned as it
// stands.
std::optional<ArtifactRecord> ArtifactsRepository::find_by_share_token(const std::string& token) {
    auto statement =
        database_.connection().prepare(std::string(kColumns) + "WHERE share_token = ?");
    statement.bind(1, token);
    if (!statement.step()) return std::nullopt;
    return read_artifact(statement);
}

std::vector<ArtifactRecord> ArtifactsRepository::in_conversation(
    Connection& db, const std::string& conversation_id) {
    // Ids are random: rows made in the same millisecond keep the order they were made in.
    auto statement =
        db.prepare(std::string(kColumns) + "WHERE conversation_id = ? ORDER BY created_ms, rowid");
    // Runs on the caller's connection; a conversation with no artifacts gives an empty vector.
    statement.bind(1, conversation_id);
    std::vector<ArtifactRecord> records;
    while (statement.step()) records.push_back(read_artifact(statement));
    return records;
}

std::optional<ArtifactRecord> ArtifactsRepository::change_sharing(const std::string& user_id,
                                                                  const std::string& id,
                                                                  const SharingChange& change) {
    // The lookup and the update both go through the one connection that database_.immediate hands
    // to the lambda, so the record returned is the one just written.
    return database_.immediate([&](Connection& db) -> std::optional<ArtifactRecord> {
        auto record = find_in(db, user_id, id);
        if (!record) return std::nullopt;
        if (change.visibility) record->visibility = *change.visibility;
        // An empty outer optional keeps the old expiry; one holding nullopt clears it, e.g. an
        // artifact expiring at 5000 ms with change.expires = {nullopt} ends with no expiry and
        // NULL is bound below.
        if (change.expires) record->expires = *change.expires;
        auto statement =
            db.prepare("UPDATE artifacts SET visibility = ?, expires_ms = ? WHERE id = ?");
        statement.bind(1, record->visibility);
        if (record->expires) {
            statement.bind(2, *record->expires);
        } else {
            statement.bind(2, std::nullopt);
        }
        // The update filters on id alone; ownership was already checked by find_in above, which
        // returned early otherwise.
        statement.bind(3, id).run();
        return record;
    });
}

std::optional<ArtifactRecord> ArtifactsRepository::rotate_share_token(const std::string& user_id,
                                                                      const std::string& id) {
    return database_.immediate([&](Connection& db) -> std::optional<ArtifactRecord> {
        auto record = find_in(db, user_id, id);
        if (!record) return std::nullopt;
        // Overwriting the stored token means find_by_share_token no longer matches the old one.
        record->share_token = random_secret();
        db.prepare("UPDATE artifacts SET share_token = ? WHERE id = ?")
            .bind(1, record->share_token)
            .bind(2, id)
            .run();
        return record;
    });
}

}  // namespace veyrak::standin
