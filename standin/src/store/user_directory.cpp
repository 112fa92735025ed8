// The list reads ids first and then each account whole, so a page is read exactly as a sign-in
// reads an account. Every write that could demote, deactivate or remove the last administrator
// checks that one remains before it commits.
#include "store/user_directory.hpp"

#include "crypto/secrets.hpp"
#include "store/roles_repository.hpp"

namespace veyrak::standin {

namespace {

// The inner join to roles needs a matching role row. The left join keeps users without a
// department in both the count and the page. The text ends in a space for the clause that follows.
constexpr const char* kFrom =
    "FROM users u JOIN roles r ON r.id = u.role_id LEFT JOIN departments d ON d.id = "
    "u.department_id ";

// The column each sort names; ids break ties so that pages never overlap.
const char* sort_column(UserSort sort) {
    // username, and any value not listed, falls through to the username column.
    switch (sort) {
        case UserSort::display_name:
            return "u.display_name COLLATE NOCASE";
        case UserSort::department:
            return "d.name COLLATE NOCASE";
        case UserSort::role:
            return "r.name COLLATE NOCASE";
        case UserSort::last_login_at:
            return "u.last_login_ms";
        case UserSort::username:
            break;
    }
    return "u.username COLLATE NOCASE";
}

// The search text as a LIKE pattern that matches it literally anywhere.
std::string contains_pattern(const std::string& text) {
    // Puts a backslash before %, _ and the backslash itself, to match ESCAPE '\' in search. For
    // example, 50%_off becomes %50\%\_off%.
    std::string pattern = "%";
    for (const char character : text) {
        if (character == '%' || character == '_' || character == '\\') pattern += '\\';
        pattern += character;
    }
    return pattern + "%";
}

// The table name is pasted into the SQL, so callers pass only literals from this file.
bool exists(Connection& db, const char* table, const std::string& id) {
    auto statement = db.prepare(std::string("SELECT 1 FROM ") + table + " WHERE id = ?");
    statement.bind(1, id);
    return statement.step();
}

// Throws UnknownReference, naming the field, when a given id matches no row. nullopt means
// unchanged and is not checked.
void check_references(Connection& db, const std::optional<std::string>& role_id,
                      const std::optional<std::string>& department_id) {
    if (role_id && !exists(db, "roles", *role_id)) throw UnknownReference("role_id");
    if (department_id && !exists(db, "departments", *department_id))
        throw UnknownReference("department_id");
}

// True when another account has this username. except_id leaves the account being edited out of
// the check.
bool username_taken(Connection& db, const std::string& username, const std::string& except_id) {
    auto statement = db.prepare("SELECT 1 FROM users WHERE username = ? AND id <> ?");
    statement.bind(1, username).bind(2, except_id);
    return statement.step();
}

}  // namespace

// Counts every match first, then reads one page of ids, then loads each account through
// UsersRepository. An id that find_by_id does not return is skipped, so items can be shorter than
// the page.
UserPage UserDirectory::search(const UserQuery& query) {
    auto& db = database_.connection();
    // One binding of ?1 serves all three LIKEs. With empty text the whole clause is left out and
    // nothing is bound to ?1.
    const std::string where =
        query.text.empty() ? ""
                           : "WHERE u.username LIKE ?1 ESCAPE '\\' OR u.display_name LIKE ?1 "
                             "ESCAPE '\\' OR u.id LIKE ?1 ESCAPE '\\' ";
    const auto pattern = contains_pattern(query.text);
    UserPage page;
    auto count = db.prepare(std::string("SELECT COUNT(*) ") + kFrom + where);
    if (!query.text.empty()) count.bind(1, pattern);
    count.step();
    page.total = count.integer(0);

    // The id tie-breaker uses the same direction as the sort column, which makes the order total
    // so pages neither overlap nor skip.
    const char* direction = query.descending ? " DESC" : " ASC";
    auto ids = db.prepare(std::string("SELECT u.id ") + kFrom + where + "ORDER BY " +
                          sort_column(query.sort) + direction + ", u.id" + direction +
                          " LIMIT ?2 OFFSET ?3");
    if (!query.text.empty()) ids.bind(1, pattern);
    // limit and offset stay ?2 and ?3 whether or not ?1 appears in the SQL.
    ids.bind(2, query.limit).bind(3, query.offset);
    UsersRepository users(database_);
    while (ids.step()) {
        if (auto user = users.find_by_id(ids.text(0))) page.items.push_back(std::move(*user));
    }
    return page;
}

// The id is made before the transaction so the account can be read back after it. A UsernameTaken
// or UnknownReference thrown by the checks leaves before the insert.
UserRecord UserDirectory::create(const NewAccount& account, Milliseconds now) {
    const auto id = random_id();
    database_.immediate([&](Connection& db) {
        if (username_taken(db, account.username, ""))
            throw UsernameTaken("the username " + account.username + " is taken");
        check_references(db, account.role_id, account.department_id);
        db.prepare(
              "INSERT INTO users (id, username, display_name, password_hash, role_id, "
              "department_id, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .bind(1, id)
            .bind(2, account.username)
            .bind(3, account.display_name)
            .bind(4, account.password_hash)
            .bind(5, account.role_id)
            .bind(6, account.department_id)
            .bind(7, now)
            .run();
    });
    // Reads the new account through UsersRepository, the same way search and sign-in read one.
    return *UsersRepository(database_).find_by_id(id);
}

// nullopt when no user has this id. The checks throw UsernameTaken or UnknownReference.
std::optional<UserRecord> UserDirectory::update(const std::string& id,
                                                const AccountChanges& changes) {
    const bool found = database_.immediate([&](Connection& db) {
        if (!exists(db, "users", id)) return false;
        if (changes.username && username_taken(db, *changes.username, id))
            throw UsernameTaken("the username " + *changes.username + " is taken");
        // The department change holds an optional inside an optional. An empty outer value means
        // unchanged; an empty inner value means clear it. Only a present inner id is checked.
        check_references(db, changes.role_id,
                         changes.department_id ? *changes.department_id : std::nullopt);
        // COALESCE keeps a column the change does not name; the department is set apart since
        // null is a value it may take.
        db.prepare(
              "UPDATE users SET username = COALESCE(?, username), display_name = COALESCE(?, "
              "display_name), role_id = COALESCE(?, role_id), is_active = COALESCE(?, is_active) "
              "WHERE id = ?")
            .bind(1, changes.username)
            .bind(2, changes.display_name)
            .bind(3, changes.role_id)
            .bind(4, changes.is_active ? std::optional<std::string>(*changes.is_active ? "1" : "0")
                                       : std::nullopt)
            .bind(5, id)
            .run();
        // A present outer value is written even when its inner value is null, which clears the
        // department.
        if (changes.department_id) {
            db.prepare("UPDATE users SET department_id = ? WHERE id = ?")
                .bind(1, *changes.department_id)
                .bind(2, id)
                .run();
        }
        // Runs after every write and inside the transaction, so a change that leaves no active
        // administrator is refused before commit. is_active is bound above as the text "1" or "0".
        require_active_administrator(db);
        return true;
    });
    if (!found) return std::nullopt;
    return UsersRepository(database_).find_by_id(id);
}

// A single UPDATE, with no transaction. It returns nullopt only when no user has the id, because
// SQLite counts a matched row as changed even when the value is the same.
std::optional<UserRecord> UserDirectory::set_legal_hold(const std::string& id, bool on) {
    auto& db = database_.connection();
    db.prepare("UPDATE users SET legal_hold = ? WHERE id = ?")
        .bind(1, std::int64_t{on})
        .bind(2, id)
        .run();
    if (db.changes() == 0) return std::nullopt;
    return UsersRepository(database_).find_by_id(id);
}

// Stored file names are collected before the delete, because the cascade removes the rows that
// name them. The names are returned so the files on disk can be removed afterwards.
ErasureResult UserDirectory::erase(const std::string& id,
                                   const std::function<void(Connection&)>& along) {
    return database_.immediate([&](Connection& db) {
        ErasureResult result;
        auto hold = db.prepare("SELECT legal_hold FROM users WHERE id = ?");
        hold.bind(1, id);
        // An unknown id returns the result as default-constructed, with empty file lists.
        if (!hold.step()) return result;
        // An account under legal hold is reported as held, and nothing is read or deleted.
        if (hold.integer(0) != 0) {
            result.outcome = Erasure::held;
            return result;
        }
        auto files = db.prepare("SELECT stored_name FROM attachments WHERE user_id = ?");
        files.bind(1, id);
        while (files.step()) result.stored_files.push_back(files.text(0));
        // The account's projects go with it (their rows by cascade); their files are on the disk.
        auto project_files = db.prepare(
            "SELECT d.stored_name FROM kb_documents d JOIN projects p ON p.id = d.kb_id "
            "WHERE p.owner_id = ? AND d.stored_name != ''");
        project_files.bind(1, id);
        while (project_files.step()) result.project_files.push_back(project_files.text(0));
        // along runs in the same transaction before the delete, so it still sees the account's
        // rows.
        if (along) along(db);
        // Conversations, messages, attachments, artifacts and tokens go with the account.
        db.prepare("DELETE FROM users WHERE id = ?").bind(1, id).run();
        // Erasing the last active administrator throws here, after the delete but before commit.
        require_active_administrator(db);
        result.outcome = Erasure::erased;
        return result;
    });
}

// The range is half-open, so an attachment created exactly at to is left out. Ids are read first
// and each is loaded through AttachmentsRepository on the same connection; an id that find does
// not return is skipped.
std::vector<AttachmentRecord> UserDirectory::attachments_between(const std::string& id,
                                                                 Milliseconds from,
                                                                 Milliseconds to) {
    auto& db = database_.connection();
    auto statement = db.prepare(
        "SELECT id FROM attachments WHERE user_id = ? AND created_ms >= ? AND created_ms < ? "
        "ORDER BY created_ms, rowid");
    statement.bind(1, id).bind(2, from).bind(3, to);
    AttachmentsRepository attachments(database_);
    std::vector<AttachmentRecord> records;
    while (statement.step()) {
        if (auto record = attachments.find(db, id, statement.text(0)))
            records.push_back(std::move(*record));
    }
    return records;
}

}  // namespace veyrak::standin
