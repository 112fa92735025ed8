// User accounts with their role and department, password hashes, and the counters behind the
// lockout.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct Role {
    std::string id;
    std::string name;
    bool is_admin = false;
};

struct Department {
    std::string id;
    std::string name;
};

struct UserRecord {
    std::string id;
    std::string username;
    std::string display_name;
    std::string password_hash;
    Role role;
    std::optional<Department> department;
    bool is_active = true;
    bool must_change_password = false;
    bool legal_hold = false;
    std::optional<Milliseconds> locked_until;
    std::optional<Milliseconds> last_login;
};

struct NewUser {
    std::string username;
    std::string display_name;
    std::string password_hash;
    bool is_admin = false;
    bool is_active = true;
    bool must_change_password = false;
};

class UsernameTaken : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct LockoutPolicy {
    std::int64_t attempts = 5;  // 0: never lock
    std::int64_t minutes = 15;
};

// A sign-in attempt counted before its password is checked.
struct AttemptReservation {
    bool granted = false;                      // false: the account was already locked
    std::int64_t count = 0;                    // failures counted with this one
    std::optional<Milliseconds> locked_until;  // the lock in force, or the one this attempt set
    bool set_lock = false;                     // this attempt reached the limit
};

class UsersRepository {
  public:
    explicit UsersRepository(Database& database) : database_(database) {}

    std::optional<UserRecord> find_by_username(const std::string& username);
    std::optional<UserRecord> find_by_id(const std::string& id);
    bool any();

    // Throws UsernameTaken when the name is in use (names compare without letter case).
    UserRecord create(const NewUser& user, Milliseconds now);

    // Counts an attempt as failed before its password is checked, in one statement, so parallel
    // guesses never pass the limit; the attempt that reaches it sets the lock. A lock that has run
    // out starts the count again.
    AttemptReservation reserve_attempt(const std::string& user_id, Milliseconds now,
                                       const LockoutPolicy& policy);
    // The password was right: clears the count, unless another attempt has locked the account
    // meanwhile. Returns that lock when there is one.
    std::optional<Milliseconds> settle_success(const std::string& user_id,
                                               const AttemptReservation& reservation,
                                               Milliseconds now);
    // The password could not be checked: the attempt is not counted.
    void give_back(const std::string& user_id, const AttemptReservation& reservation);
    void record_successful_login(const std::string& user_id, Milliseconds now);
    void set_password(const std::string& user_id, const std::string& password_hash);

    // Removes every account (and with them their tokens and sign-on sessions).
    void delete_all();

  private:
    std::optional<UserRecord> find_where(const char* condition, const std::string& value);

    Database& database_;
};

}  // namespace veyrak::standin
