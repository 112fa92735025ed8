// The password check shared by the sign-in request and the single-sign-on page: lockout, failure
// counting and the active flag, in that order.
#pragma once

#include <optional>
#include <string>

#include "auth/passwords.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin {

enum class SignInResult { accepted, wrong_credentials, locked, inactive };

struct SignInOutcome {
    SignInResult result = SignInResult::wrong_credentials;
    std::optional<UserRecord> user;            // set when accepted or inactive
    std::optional<Milliseconds> locked_until;  // set when locked
};

SignInOutcome check_password(UsersRepository& users, const PasswordHasher& passwords,
                             const std::string& username, const std::string& password,
                             const LockoutPolicy& policy, Milliseconds now);

}  // namespace veyrak::standin
