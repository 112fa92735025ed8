// Prepared statements over the users table; an attempt is counted before its password is checked,
// so parallel guesses are all counted and never pass the limit.
#include "store/users_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// Column order here is the order read_user reads by position. Roles are inner-joined, so a user
// whose role_id names no role row is not returned at all. Departments are left-joined, so an
// account without one yields NULL in columns 7 and 8. The trailing space lets a WHERE condition be
// appended directly.
constexpr const char* kSelectUser =
    "SELECT u.id, u.username, u.display_name, u.password_hash, r.id, r.name, r.is_admin, d.id, "
    "d.name, "
    "u.is_active, u.must_change_password, u.legal_hold, u.locked_until_ms, u.last_login_ms "
    "FROM users u JOIN roles r ON r.id = u.role_id LEFT JOIN departments d ON d.id = "
    "u.department_id ";

// A NULL column becomes nullopt rather than 0, so "no lock" or "never signed in" is not mistaken
// for the epoch.
std::optional<Milliseconds> optional_ms(const Statement& row, int column) {
    if (row.is_null(column)) return std::nullopt;
    return row.integer(column);
}

// Integer flags count as true when nonzero. The department is filled only when its id column (7)
// is not NULL, which is how the left join reports an account without one.
UserRecord read_user(const Statement& row) {
    UserRecord user;
    user.id = row.text(0);
    user.username = row.text(1);
    user.display_name = row.text(2);
    user.password_hash = row.text(3);
    user.role = {row.text(4), row.text(5), row.integer(6) != 0};
    if (!row.is_null(7)) user.department = Department{row.text(7), row.text(8)};
    user.is_active = row.integer(9) != 0;
    user.must_change_password = row.integer(10) != 0;
    user.legal_hold = row.integer(11) != 0;
    user.locked_until = optional_ms(row, 12);
    user.last_login = optional_ms(row, 13);
    return user;
}

}  // namespace

// `condition` is appended to the shared SELECT and must contain exactly one placeholder, which
// takes `value`. Only the first row is read; no row gives nullopt.
std::optional<UserRecord> UsersRepository::find_where(const char* condition,
                                                      const std::string& value) {
    auto statement = database_.connection().prepare(std::string(kSelectUser) + condition);
    statement.bind(1, value);
    if (!statement.step()) return std::nullopt;
    return read_user(statement);
}

std::optional<UserRecord> UsersRepository::find_by_username(const std::string& username) {
    return find_where("WHERE u.username = ?", username);
}

std::optional<UserRecord> UsersRepository::find_by_id(const std::string& id) {
    return find_where("WHERE u.id = ?", id);
}

// EXISTS always yields exactly one row holding 0 or 1, so the step result needs no check.
bool UsersRepository::any() {
    auto statement = database_.connection().prepare("SELECT EXISTS (SELECT 1 FROM users)");
    statement.step();
    return statement.integer(0) != 0;
}

// The id is drawn before the transaction. The name check and the insert run inside the same
// immediate call, so the check and the insert are not split across transactions. role_id is stored
// as the literal "admin" or "member" chosen by is_admin, and the flags are stored as 0 or 1.
UserRecord UsersRepository::create(const NewUser& user, Milliseconds now) {
    const auto id = random_id();
    database_.immediate([&](Connection& db) {
        auto taken = db.prepare("SELECT 1 FROM users WHERE username = ?");
        taken.bind(1, user.username);
        if (taken.step()) throw UsernameTaken("the username " + user.username + " is taken");
        db.prepare(
              "INSERT INTO users (id, username, display_name, password_hash, role_id, is_active, "
              "must_change_password, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .bind(1, id)
            .bind(2, user.username)
            .bind(3, user.display_name)
            .bind(4, user.password_hash)
            .bind(5, std::string_view(user.is_admin ? "admin" : "member"))
            .bind(6, std::int64_t{user.is_active})
            .bind(7, std::int64_t{user.must_change_password})
            .bind(8, now)
            .run();
    });
    // The row is read back through the joins so the returned record carries the role's name and
    // admin flag, not just the ids written.
    return *find_by_id(id);
}

AttemptReservation UsersRepository::reserve_attempt(const std::string& user_id, Milliseconds now,
                                                    const LockoutPolicy& policy) {
    // For example, with 15 minutes the lock ends at now + 900000 ms.
    const Milliseconds lock_end = now + policy.minutes * 60'000;
    // The UPDATE matches only when there is no lock, or the lock ended at or before now. Otherwise
    // no row comes back and granted stays false. The new count is failed_logins + 1 when no lock
    // was set, else 1. The lock becomes lock_end when attempts > 0 and that count reaches it;
    // otherwise it becomes NULL, because the CASE has no ELSE. For example, with attempts 5,
    // failed_logins 4 and no lock, this attempt counts as 5 and sets the lock.
    return database_.immediate([&](Connection& db) {
        // Any lock still set here has run out (the WHERE clause), so the count starts again.
        auto reserve = db.prepare(
            "UPDATE users SET "
            "failed_logins = CASE WHEN locked_until_ms IS NULL THEN failed_logins + 1 ELSE 1 END, "
            "locked_until_ms = CASE WHEN ?1 > 0 AND (CASE WHEN locked_until_ms IS NULL "
            "THEN failed_logins + 1 ELSE 1 END) >= ?1 THEN ?2 END "
            "WHERE id = ?3 AND (locked_until_ms IS NULL OR locked_until_ms <= ?4) "
            "RETURNING failed_logins, locked_until_ms");
        reserve.bind(1, policy.attempts).bind(2, lock_end).bind(3, user_id).bind(4, now);
        AttemptReservation reservation;
        // A returned row means the update applied. A granted update writes either a fresh lock or
        // NULL, so a present locked_until means this attempt set it.
        if (reserve.step()) {
            reservation.granted = true;
            reservation.count = reserve.integer(0);
            reservation.locked_until = optional_ms(reserve, 1);
            reservation.set_lock = reservation.locked_until.has_value();
            reserve.run();
            return reservation;
        }
        // No row was updated: either the account is locked or the id is unknown. The current lock
        // is read so the caller can tell until when. An unknown id leaves locked_until empty.
        auto lock = db.prepare("SELECT locked_until_ms FROM users WHERE id = ?");
        lock.bind(1, user_id);
        if (lock.step()) reservation.locked_until = optional_ms(lock, 0);
        return reservation;
    });
}

std::optional<Milliseconds> UsersRepository::settle_success(const std::string& user_id,
                                                            const AttemptReservation& reservation,
                                                            Milliseconds now) {
    // The row is cleared when there is no lock, when the lock has run out, or when the lock is
    // exactly the one this reservation set and the count is still the reservation's. For example,
    // a reservation with count 5 and lock L clears a row holding 5 and L. ?3 is bound as 0 or 1.
    return database_.immediate([&](Connection& db) -> std::optional<Milliseconds> {
        // The lock this attempt set itself is its own to lift: nobody was counted after it.
        auto settle = db.prepare(
            "UPDATE users SET failed_logins = 0, locked_until_ms = NULL WHERE id = ?1 AND "
            "(locked_until_ms IS NULL OR locked_until_ms <= ?2 OR "
            "(?3 AND locked_until_ms = ?4 AND failed_logins = ?5))");
        settle.bind(1, user_id)
            .bind(2, now)
            .bind(3, std::int64_t{reservation.set_lock})
            .bind(4, reservation.locked_until.value_or(0))
            .bind(5, reservation.count)
            .run();
        // One changed row means the count was cleared. Otherwise another attempt's lock stands and
        // is returned. An unknown id also gives nullopt.
        if (db.changes() == 1) return std::nullopt;
        auto lock = db.prepare("SELECT locked_until_ms FROM users WHERE id = ?");
        lock.bind(1, user_id);
        if (!lock.step() || lock.is_null(0)) return std::nullopt;
        return lock.integer(0);
    });
}

// Both SET expressions see the row as it was before the update, so failed_logins = ?3 compares
// against the count before the decrement. A reservation with count 5 that set lock L turns a row
// holding 5 and L into 4 with no lock. The count never drops below 0.
void UsersRepository::give_back(const std::string& user_id, const AttemptReservation& reservation) {
    database_.connection()
        .prepare(
            "UPDATE users SET failed_logins = max(failed_logins - 1, 0), "
            "locked_until_ms = CASE WHEN ?1 AND locked_until_ms = ?2 AND failed_logins = ?3 "
            "THEN NULL ELSE locked_until_ms END WHERE id = ?4")
        .bind(1, std::int64_t{reservation.set_lock})
        .bind(2, reservation.locked_until.value_or(0))
        .bind(3, reservation.count)
        .bind(4, user_id)
        .run();
}

void UsersRepository::record_successful_login(const std::string& user_id, Milliseconds now) {
    database_.connection()
        .prepare("UPDATE users SET last_login_ms = ? WHERE id = ?")
        .bind(1, now)
        .bind(2, user_id)
        .run();
}

// Clearing must_change_password here ends the requirement to change the password once a new hash
// is stored.
void UsersRepository::set_password(const std::string& user_id, const std::string& password_hash) {
    database_.connection()
        .prepare("UPDATE users SET password_hash = ?, must_change_password = 0 WHERE id = ?")
        .bind(1, password_hash)
        .bind(2, user_id)
        .run();
}

void UsersRepository::delete_all() {
    database_.connection().execute("DELETE FROM users");
}

}  // namespace veyrak::standin
