// The name check and the write run in one immediate transaction, so two requests racing for one
// name cannot both pass the check; the table's unique constraint is the last guard.
#include "store/shortcuts_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// The shared column list ends in a space, so callers append their WHERE clause directly.
// read_shortcut reads the columns by their position in this list.
constexpr const char* kColumns =
    "SELECT id, user_id, command, text, mode, created_ms FROM shortcuts ";

// Copies the columns in kColumns order into the record: id, user_id, command, text and mode as
// text, then created_ms as an integer.
ShortcutRecord read_shortcut(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), row.text(4), row.integer(5)};
}

// True when some other shortcut of the same user already uses this command. except_id leaves one
// row out of the check, so update can pass the shortcut's own id and keep its current command
// without a clash.
bool command_taken(Connection& db, const std::string& user_id, const std::string& command,
                   const std::string& except_id) {
    auto statement =
        db.prepare("SELECT 1 FROM shortcuts WHERE user_id = ? AND command = ? AND id <> ?");
    statement.bind(1, user_id).bind(2, command).bind(3, except_id);
    // A single matching row is enough, so only the first step is taken.
    return statement.step();
}

}  // namespace

// Only the owner's rows are returned. rowid breaks ties between shortcuts created in the same
// millisecond, so the order stays stable.
std::vector<ShortcutRecord> ShortcutsRepository::list(const std::string& user_id) {
    auto statement = database_.connection().prepare(std::string(kColumns) +
                                                    "WHERE user_id = ? ORDER BY created_ms, rowid");
    statement.bind(1, user_id);
    std::vector<ShortcutRecord> shortcuts;
    while (statement.step()) shortcuts.push_back(read_shortcut(statement));
    return shortcuts;
}

// Both id and user_id must match, so another user's shortcut gives nullopt, just as an unknown id
// does.
std::optional<ShortcutRecord> ShortcutsRepository::find(const std::string& user_id,
                                                        const std::string& id) {
    auto statement =
        database_.connection().prepare(std::string(kColumns) + "WHERE id = ? AND user_id = ?");
    statement.bind(1, id).bind(2, user_id);
    if (!statement.step()) return std::nullopt;
    return read_shortcut(statement);
}

// When the command is taken, this returns duplicate, writes nothing and leaves the record
// unchanged. Otherwise it fills in id and created and inserts the row. The check and the insert
// share one immediate transaction.
ShortcutSave ShortcutsRepository::create(ShortcutRecord& record, Milliseconds now) {
    return database_.immediate([&](Connection& db) {
        if (command_taken(db, record.user_id, record.command, "")) return ShortcutSave::duplicate;
        record.id = random_id();
        record.created = now;
        db.prepare(
              "INSERT INTO shortcuts (id, user_id, command, text, mode, created_ms) "
              "VALUES (?, ?, ?, ?, ?, ?)")
            .bind(1, record.id)
            .bind(2, record.user_id)
            .bind(3, record.command)
            .bind(4, record.text)
            .bind(5, record.mode)
            .bind(6, now)
            .run();
        return ShortcutSave::saved;
    });
}

// Returns missing when the user has no shortcut with this id, duplicate when a new command clashes
// with another of theirs, and saved otherwise.
ShortcutSave ShortcutsRepository::update(const std::string& user_id, const std::string& id,
                                         const ShortcutChanges& changes) {
    return database_.immediate([&](Connection& db) {
        auto existing = db.prepare("SELECT 1 FROM shortcuts WHERE id = ? AND user_id = ?");
        existing.bind(1, id).bind(2, user_id);
        if (!existing.step()) return ShortcutSave::missing;
        // A command is checked only when it is being changed, and the shortcut's own id is left
        // out of the check.
        if (changes.command && command_taken(db, user_id, *changes.command, id)) {
            return ShortcutSave::duplicate;
        }
        // Each change that is nullopt binds as null, and COALESCE then keeps the old column. For
        // example, changes that set only text rewrite only text.
        db.prepare(
              "UPDATE shortcuts SET command = COALESCE(?, command), text = COALESCE(?, text), "
              "mode = COALESCE(?, mode) WHERE id = ? AND user_id = ?")
            .bind(1, changes.command)
            .bind(2, changes.text)
            .bind(3, changes.mode)
            .bind(4, id)
            .bind(5, user_id)
            .run();
        return ShortcutSave::saved;
    });
}

// True only when exactly one row was deleted. An unknown id, or an id owned by another user,
// deletes nothing and gives false.
bool ShortcutsRepository::remove(const std::string& user_id, const std::string& id) {
    auto& db = database_.connection();
    db.prepare("DELETE FROM shortcuts WHERE id = ? AND user_id = ?")
        .bind(1, id)
        .bind(2, user_id)
        .run();
    return db.changes() == 1;
}

}  // namespace veyrak::standin
