// Every attempt is counted before its hash runs, and a locked name is refused before hashing, so a
// flood of guesses costs no hashing time and parallel guesses cannot pass the limit.
#include "auth/sign_in.hpp"

#include <algorithm>
#include <cctype>

namespace veyrak::standin {

namespace {

// One hour: 60 × 60 × 1000 = 3,600,000 ms. An entry with no live lock that has been idle at least
// this long may be dropped when the table is full.
constexpr Milliseconds kUnknownNameMemory = 60LL * 60 * 1000;

// Account names compare without ASCII letter case in the database, so unknown ones do here too.
std::string normalised(const std::string& username) {
    std::string name = username;
    // The cast to unsigned char keeps negative char values away from std::tolower.
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A locked answer never carries a user, so a locked name looks the same whether or not it has an
// account.
SignInOutcome locked(std::optional<Milliseconds> until) {
    return {SignInResult::locked, std::nullopt, until};
}

}  // namespace

AttemptReservation UnknownNameAttempts::reserve(const std::string& username, Milliseconds now,
                                                const LockoutPolicy& policy) {
    std::lock_guard lock(mutex_);
    const auto name = normalised(username);
    // Room is made only for a new name, so repeating a known name never evicts another entry.
    if (!entries_.contains(name)) make_room(now);
    auto& entry = entries_[name];
    entry.last_attempt = now;
    // A name that is still locked is refused without counting the attempt, though last_attempt is
    // refreshed.
    if (entry.locked_until && *entry.locked_until > now)
        return {false, entry.count, entry.locked_until};
    // Once a lock has lapsed the count restarts at 1. Example: with attempts = 5, the fifth
    // reservation reaches count 5 and locks until now + minutes × 60,000. An attempts value of 0
    // disables locking.
    entry.count = entry.locked_until ? 1 : entry.count + 1;
    entry.locked_until.reset();
    if (policy.attempts > 0 && entry.count >= policy.attempts) {
        entry.locked_until = now + policy.minutes * 60'000;
        return {true, entry.count, entry.locked_until, true};
    }
    return {true, entry.count, std::nullopt, false};
}

// Undoes a reservation whose hash never ran. The lock is lifted only if this reservation set it
// and neither the lock nor the count has changed since, so a lock set by a later attempt stands;
// the count never drops below zero.
void UnknownNameAttempts::give_back(const std::string& username,
                                    const AttemptReservation& reservation) {
    std::lock_guard lock(mutex_);
    const auto found = entries_.find(normalised(username));
    if (found == entries_.end()) return;
    auto& entry = found->second;
    if (reservation.set_lock && entry.locked_until == reservation.locked_until &&
        entry.count == reservation.count) {
        entry.locked_until.reset();
    }
    entry.count = std::max<std::int64_t>(entry.count - 1, 0);
}

// First drops entries with no live lock that have been idle at least an hour. If the table is
// still full, it evicts the entry with the oldest last_attempt, even when that entry is locked.
void UnknownNameAttempts::make_room(Milliseconds now) {
    if (entries_.size() < capacity_) return;
    std::erase_if(entries_, [now](const auto& item) {
        const auto& entry = item.second;
        return (!entry.locked_until || *entry.locked_until <= now) &&
               entry.last_attempt + kUnknownNameMemory <= now;
    });
    if (entries_.size() < capacity_) return;
    const auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.last_attempt < b.second.last_attempt; });
    entries_.erase(oldest);
}

SignInOutcome PasswordCheck::by_name(const std::string& username, const std::string& password,
                                     const LockoutPolicy& policy, Milliseconds now) {
    auto user = users_.find_by_username(username);
    if (!user) return check_unknown(username, password, policy, now);
    return check_account(std::move(*user), password, policy, now);
}

SignInOutcome PasswordCheck::current_password(const UserRecord& user, const std::string& password,
                                              const LockoutPolicy& policy, Milliseconds now) {
    return check_account(user, password, policy, now);
}

SignInOutcome PasswordCheck::check_account(UserRecord user, const std::string& password,
                                           const LockoutPolicy& policy, Milliseconds now) {
    // The attempt is counted before the hash runs, so parallel guesses are all counted against the
    // limit.
    const auto reservation = users_.reserve_attempt(user.id, now, policy);
    if (!reservation.granted) return locked(reservation.locked_until);
    bool matches = false;
    try {
        matches = passwords_.verify(user.password_hash, password);
    } catch (const HashingBusy&) {
        // A busy hasher returns the reservation, so an attempt that never hashed does not count
        // toward lockout.
        users_.give_back(user.id, reservation);
        return {SignInResult::busy, std::nullopt, std::nullopt};
    }
    if (!matches) {
        // When this failed attempt is the one that set the lock, the caller hears "locked" at once
        // rather than "wrong credentials".
        if (reservation.set_lock) return locked(reservation.locked_until);
        return {};
    }
    // A correct password is still answered as locked if settle_success reports a lock. The active
    // flag is checked only after the password matched.
    if (const auto lock = users_.settle_success(user.id, reservation, now)) return locked(lock);
    if (!user.is_active) return {SignInResult::inactive, std::move(user), std::nullopt};
    return {SignInResult::accepted, std::move(user), std::nullopt};
}

SignInOutcome PasswordCheck::check_unknown(const std::string& username, const std::string& password,
                                           const LockoutPolicy& policy, Milliseconds now) {
    const auto reservation = unknown_.reserve(username, now, policy);
    if (!reservation.granted) return locked(reservation.locked_until);
    try {
        // Spends the cost of a real verification against the decoy hash, so the answer time
        // matches a known name.
        passwords_.verify_nothing(password);
    } catch (const HashingBusy&) {
        unknown_.give_back(username, reservation);
        return {SignInResult::busy, std::nullopt, std::nullopt};
    }
    if (reservation.set_lock) return locked(reservation.locked_until);
    return {};
}

}  // namespace veyrak::standin
