// The summary search is a LIKE with its wildcards escaped, so a "%" or "_" typed in the console
// matches itself and not everything.
#include "store/audit_repository.hpp"

namespace veyrak::standin {

namespace {

// The LEFT JOIN keeps entries whose user_id is null or whose account no longer exists; username
// then reads as null.
constexpr const char* kColumns =
    "SELECT a.seq, a.id, a.ts_ms, a.user_id, u.username, a.kind, a.summary, a.details, "
    "a.user_digest, a.personal_digest, a.prev_hash, a.hash "
    "FROM audit_entries a LEFT JOIN users u ON u.id = a.user_id ";

// ?1 user, ?2 kind, ?3 from, ?4 to, ?5 pattern (null: any summary).
constexpr const char* kFilter =
    "WHERE (?1 IS NULL OR a.user_id = ?1) AND (?2 IS NULL OR a.kind = ?2) "
    "AND a.ts_ms >= ?3 AND a.ts_ms < ?4 AND (?5 IS NULL OR a.summary LIKE ?5 ESCAPE '\\') ";

// Indices follow kColumns, and the aggregate fills AuditRow in declaration order, so both lists
// must stay aligned.
AuditRow read_row(const Statement& row) {
    return {row.integer(0),       row.text(1),          row.integer(2), row.optional_text(3),
            row.optional_text(4), row.text(5),          row.text(6),    row.text(7),
            row.optional_text(8), row.optional_text(9), row.text(10),   row.text(11)};
}

// Empty text gives nullopt, which binds NULL and switches the summary match off. Otherwise the
// text is wrapped in % for a contains match, with each %, _ and backslash escaped: "50%_off"
// becomes "%50\%\_off%".
std::optional<std::string> like_pattern(const std::string& text) {
    if (text.empty()) return std::nullopt;
    std::string pattern = "%";
    for (const char c : text) {
        if (c == '%' || c == '_' || c == '\\') pattern += '\\';
        pattern += c;
    }
    return pattern + "%";
}

// Numbered parameters let ?1, ?2 and ?5 appear twice in kFilter with one bind each; an empty
// user_id or kind binds NULL and so matches every row.
void bind_filter(Statement& statement, const AuditFilter& filter) {
    statement.bind(1, filter.user_id)
        .bind(2, filter.kind)
        .bind(3, filter.from)
        .bind(4, filter.to)
        .bind(5, like_pattern(filter.text));
}

}  // namespace

AuditPage AuditRepository::search(const AuditFilter& filter) {
    auto& db = database_.connection();
    AuditPage page;
    // The count applies the same filter with no LIMIT, so total covers every page; it needs no
    // join because the filter reads only audit_entries.
    auto count = db.prepare(std::string("SELECT COUNT(*) FROM audit_entries a ") + kFilter);
    bind_filter(count, filter);
    if (count.step()) page.total = count.integer(0);
    auto rows =
        db.prepare(std::string(kColumns) + kFilter + "ORDER BY a.seq DESC LIMIT ?6 OFFSET ?7");
    bind_filter(rows, filter);
    rows.bind(6, filter.limit).bind(7, filter.offset);
    while (rows.step()) page.items.push_back(read_row(rows));
    return page;
}

// Filters by time alone, oldest first in chain order, with no page limit.
void AuditRepository::each_in_order(Milliseconds from, Milliseconds to,
                                    const std::function<void(const AuditRow&)>& visit) {
    auto rows = database_.connection().prepare(std::string(kColumns) +
                                               "WHERE a.ts_ms >= ? AND a.ts_ms < ? ORDER BY a.seq");
    rows.bind(1, from).bind(2, to);
    while (rows.step()) visit(read_row(rows));
}

// Returns nullopt when the trail is empty, so the first entry has no previous hash to read.
std::optional<std::string> AuditRepository::last_hash(Connection& db) {
    auto statement = db.prepare("SELECT hash FROM audit_entries ORDER BY seq DESC LIMIT 1");
    if (!statement.step()) return std::nullopt;
    return statement.text(0);
}

// seq and username are left out of the insert; username is only ever read through the join.
void AuditRepository::insert(Connection& db, const AuditRow& row) {
    db.prepare(
          "INSERT INTO audit_entries (id, ts_ms, user_id, kind, summary, details, user_digest, "
          "personal_digest, prev_hash, hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, row.id)
        .bind(2, row.ts)
        .bind(3, row.user_id)
        .bind(4, row.kind)
        .bind(5, row.summary)
        .bind(6, row.details)
        .bind(7, row.user_digest)
        .bind(8, row.personal_digest)
        .bind(9, row.prev_hash)
        .bind(10, row.hash)
        .run();
}

std::optional<std::string> AuditRepository::salt_of(Connection& db, const std::string& user_id) {
    auto statement = db.prepare("SELECT salt FROM audit_salts WHERE user_id = ?");
    statement.bind(1, user_id);
    if (!statement.step()) return std::nullopt;
    return statement.text(0);
}

void AuditRepository::insert_salt(Connection& db, const std::string& user_id,
                                  const std::string& salt) {
    db.prepare("INSERT INTO audit_salts (user_id, salt) VALUES (?, ?)")
        .bind(1, user_id)
        .bind(2, salt)
        .run();
}

void AuditRepository::delete_salt(Connection& db, const std::string& user_id) {
    db.prepare("DELETE FROM audit_salts WHERE user_id = ?").bind(1, user_id).run();
}

// Every entry the account still owns, in chain order, read on the caller's connection.
std::vector<AuditRow> AuditRepository::entries_of(Connection& db, const std::string& user_id) {
    auto rows = db.prepare(std::string(kColumns) + "WHERE a.user_id = ? ORDER BY a.seq");
    rows.bind(1, user_id);
    std::vector<AuditRow> entries;
    while (rows.step()) entries.push_back(read_row(rows));
    return entries;
}

// Keyed by seq; id, ts, kind, prev_hash and hash are left untouched.
void AuditRepository::replace_personal(Connection& db, const AuditRow& row) {
    db.prepare(
          "UPDATE audit_entries SET user_id = ?, summary = ?, details = ?, user_digest = ?, "
          "personal_digest = ? WHERE seq = ?")
        .bind(1, row.user_id)
        .bind(2, row.summary)
        .bind(3, row.details)
        .bind(4, row.user_digest)
        .bind(5, row.personal_digest)
        .bind(6, row.seq)
        .run();
}

// Two statements in one call empty both the entries and the salts.
void AuditRepository::delete_all() {
    database_.connection().execute("DELETE FROM audit_entries; DELETE FROM audit_salts");
}

}  // namespace veyrak::standin
