// Token rows keyed by the SHA-256 of the token; expired rows are removed when new tokens are
// issued.
#include "store/tokens_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

// Before inserting, this deletes the expired tokens of every user, so the table is pruned on each
// issue. The new row expires kTokenLifetime after now.
std::string TokensRepository::issue(Connection& db, const std::string& user_id, Milliseconds now) {
    auto token = random_secret();
    db.prepare("DELETE FROM tokens WHERE expires_ms <= ?").bind(1, now).run();
    db.prepare(
          "INSERT INTO tokens (token_hash, user_id, created_ms, expires_ms) VALUES (?, ?, ?, ?)")
        .bind(1, hash_secret(token))
        .bind(2, user_id)
        .bind(3, now)
        .bind(4, now + kTokenLifetime)
        .run();
    return token;
}

// Same as the overload above, but on the database's own connection, for callers outside a
// transaction.
std::string TokensRepository::issue(const std::string& user_id, Milliseconds now) {
    return issue(database_.connection(), user_id, now);
}

// A token whose expires_ms equals now is already refused. This matches the <= used when pruning.
std::optional<std::string> TokensRepository::user_of(const std::string& token, Milliseconds now) {
    auto statement = database_.connection().prepare(
        "SELECT user_id FROM tokens WHERE token_hash = ? AND expires_ms > ?");
    statement.bind(1, hash_secret(token)).bind(2, now);
    if (!statement.step()) return std::nullopt;
    return statement.text(0);
}

// The kept token is compared by its hash, since only hashes are stored. A kept_token the user does
// not hold removes every token of theirs.
void TokensRepository::revoke_all_but(const std::string& user_id, const std::string& kept_token) {
    database_.connection()
        .prepare("DELETE FROM tokens WHERE user_id = ? AND token_hash <> ?")
        .bind(1, user_id)
        .bind(2, hash_secret(kept_token))
        .run();
}

}  // namespace veyrak::standin
