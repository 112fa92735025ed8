// Prepared statements over the users table; lockout counting runs in an immediate transaction so
// two failed attempts at once are both counted.
#include "store/users_repository.hpp"

#include "auth/secrets.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kSelectUser =
    "SELECT u.id, u.username, u.display_name, u.password_hash, r.id, r.name, r.is_admin, d.id, "
    "d.name, "
    "u.is_active, u.must_change_password, u.legal_hold, u.locked_until_ms, u.last_login_ms "
    "FROM users u JOIN roles r ON r.id = u.role_id LEFT JOIN departments d ON d.id = "
    "u.department_id ";

std::optional<Milliseconds> optional_ms(const Statement& row, int column) {
    if (row.is_null(column)) return std::nullopt;
    return row.integer(column);
}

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

bool UsersRepository::any() {
    auto statement = database_.connection().prepare("SELECT EXISTS (SELECT 1 FROM users)");
    statement.step();
    return statement.integer(0) != 0;
}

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
    return *find_by_id(id);
}

std::optional<Milliseconds> UsersRepository::record_failed_login(const std::string& user_id,
                                                                 Milliseconds now,
                                                                 const LockoutPolicy& policy) {
    return database_.immediate([&](Connection& db) -> std::optional<Milliseconds> {
        auto read = db.prepare("SELECT failed_logins FROM users WHERE id = ?");
        read.bind(1, user_id);
        if (!read.step()) return std::nullopt;
        const auto failures = read.integer(0) + 1;
        if (policy.attempts > 0 && failures >= policy.attempts) {
            const Milliseconds until = now + policy.minutes * 60'000;
            db.prepare("UPDATE users SET failed_logins = 0, locked_until_ms = ? WHERE id = ?")
                .bind(1, until)
                .bind(2, user_id)
                .run();
            return until;
        }
        db.prepare("UPDATE users SET failed_logins = ? WHERE id = ?")
            .bind(1, failures)
            .bind(2, user_id)
            .run();
        return std::nullopt;
    });
}

void UsersRepository::record_successful_login(const std::string& user_id, Milliseconds now) {
    database_.connection()
        .prepare(
            "UPDATE users SET failed_logins = 0, locked_until_ms = NULL, last_login_ms = ? "
            "WHERE id = ?")
        .bind(1, now)
        .bind(2, user_id)
        .run();
}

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
