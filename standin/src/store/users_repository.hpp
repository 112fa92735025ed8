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

class UsersRepository {
  public:
    explicit UsersRepository(Database& database) : database_(database) {}

    std::optional<UserRecord> find_by_username(const std::string& username);
    std::optional<UserRecord> find_by_id(const std::string& id);
    bool any();

    // Throws UsernameTaken when the name is in use (names compare without letter case).
    UserRecord create(const NewUser& user, Milliseconds now);

    // Counts a failed password; returns the end of the lockout when this failure started one.
    std::optional<Milliseconds> record_failed_login(const std::string& user_id, Milliseconds now,
                                                    const LockoutPolicy& policy);
    void record_successful_login(const std::string& user_id, Milliseconds now);
    void set_password(const std::string& user_id, const std::string& password_hash);

    // Removes every account (and with them their tokens and sign-on sessions).
    void delete_all();

  private:
    std::optional<UserRecord> find_where(const char* condition, const std::string& value);

    Database& database_;
};

}  // namespace veyrak::standin
