// A locked account is refused before its password is hashed, so a flood of guesses costs no hashing
// time.
#include "auth/sign_in.hpp"

namespace veyrak::standin {

SignInOutcome check_password(UsersRepository& users, const PasswordHasher& passwords,
                             const std::string& username, const std::string& password,
                             const LockoutPolicy& policy, Milliseconds now) {
    auto user = users.find_by_username(username);
    if (!user) {
        passwords.verify_nothing(password);
        return {};
    }
    if (user->locked_until && *user->locked_until > now) {
        return {SignInResult::locked, std::nullopt, user->locked_until};
    }
    if (!passwords.verify(user->password_hash, password)) {
        if (auto until = users.record_failed_login(user->id, now, policy)) {
            return {SignInResult::locked, std::nullopt, until};
        }
        return {};
    }
    if (!user->is_active) return {SignInResult::inactive, std::move(user), std::nullopt};
    return {SignInResult::accepted, std::move(user), std::nullopt};
}

}  // namespace veyrak::standin
