// The password check shared by the sign-in request, the single-sign-on page and the password
// change: lockout, failure counting and the active flag, in that order. Names without an account
// answer exactly as accounts do, lockout included, so answers and timing never tell which names
// exist.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "auth/passwords.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin {

enum class SignInResult {
    accepted,
    wrong_credentials,
    locked,
    inactive,
    busy,  // no hashing slot came free in time; the attempt was not counted
};

struct SignInOutcome {
    SignInResult result = SignInResult::wrong_credentials;
    std::optional<UserRecord> user;            // set when accepted or inactive
    std::optional<Milliseconds> locked_until;  // set when locked
};

// Failed attempts for names without an account, kept in memory: bounded, and forgotten an hour
// after their last attempt once no lock holds them.
class UnknownNameAttempts {
  public:
    explicit UnknownNameAttempts(size_t capacity) : capacity_(capacity) {}

    AttemptReservation reserve(const std::string& username, Milliseconds now,
                               const LockoutPolicy& policy);
    void give_back(const std::string& username, const AttemptReservation& reservation);

  private:
    struct Entry {
        std::int64_t count = 0;
        std::optional<Milliseconds> locked_until;
        Milliseconds last_attempt = 0;
    };
    void make_room(Milliseconds now);

    size_t capacity_;
    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
};

class PasswordCheck {
  public:
    PasswordCheck(UsersRepository& users, const PasswordHasher& passwords)
        : users_(users), passwords_(passwords) {}

    SignInOutcome by_name(const std::string& username, const std::string& password,
                          const LockoutPolicy& policy, Milliseconds now);
    // The current password of a signed-in user, counted toward the same lockout.
    SignInOutcome current_password(const UserRecord& user, const std::string& password,
                                   const LockoutPolicy& policy, Milliseconds now);

  private:
    SignInOutcome check_account(UserRecord user, const std::string& password,
                                const LockoutPolicy& policy, Milliseconds now);
    SignInOutcome check_unknown(const std::string& username, const std::string& password,
                                const LockoutPolicy& policy, Milliseconds now);

    UsersRepository& users_;
    const PasswordHasher& passwords_;
    UnknownNameAttempts unknown_{10'000};
};

}  // namespace veyrak::standin
