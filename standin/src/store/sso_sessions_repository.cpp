// Session rows keyed by the SHA-256 of the session id. Expired rows stay an hour so late polls
// still hear "expired" rather than "unknown", then go when the next session is created.
#include "store/sso_sessions_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

constexpr Milliseconds kExpiredKept = 60LL * 60 * 1000;

SsoState state_of(const std::string& status) {
    if (status == "approved") return SsoState::approved;
    if (status == "denied") return SsoState::denied;
    return SsoState::pending;
}

}  // namespace

NewSsoSession SsoSessionsRepository::create(const std::string& provider_id, Milliseconds now) {
    NewSsoSession created{random_secret(), random_secret()};
    auto& db = database_.connection();
    db.prepare("DELETE FROM sso_sessions WHERE expires_ms <= ?").bind(1, now - kExpiredKept).run();
    db.prepare(
          "INSERT INTO sso_sessions (session_hash, page_hash, provider_id, status, expires_ms) "
          "VALUES (?, ?, ?, 'pending', ?)")
        .bind(1, hash_secret(created.session_id))
        .bind(2, hash_secret(created.page_key))
        .bind(3, provider_id)
        .bind(4, now + kSsoSessionLifetime)
        .run();
    return created;
}

SsoSession SsoSessionsRepository::find(Connection& db, const char* key_column,
                                       const std::string& secret, Milliseconds now) {
    // The column name is one of two constants of this file, never outside text.
    auto statement =
        db.prepare(std::string("SELECT provider_id, status, user_id, expires_ms FROM sso_sessions "
                               "WHERE ") +
                   key_column + " = ?");
    statement.bind(1, hash_secret(secret));
    if (!statement.step()) return {};
    SsoSession session{state_of(statement.text(1)), statement.text(0), statement.optional_text(2)};
    // An approval not yet collected expires with the session, like a pending one.
    if (statement.integer(3) <= now && session.state != SsoState::denied) {
        session.state = SsoState::expired;
    }
    return session;
}

SsoSession SsoSessionsRepository::find_by_page(const std::string& page_key, Milliseconds now) {
    return find(database_.connection(), "page_hash", page_key, now);
}

bool SsoSessionsRepository::decide(const std::string& page_key,
                                   const std::optional<std::string>& approved_user,
                                   Milliseconds now) {
    auto& db = database_.connection();
    db.prepare(
          "UPDATE sso_sessions SET status = ?, user_id = ? "
          "WHERE page_hash = ? AND status = 'pending' AND expires_ms > ?")
        .bind(1, std::string_view(approved_user ? "approved" : "denied"))
        .bind(2, approved_user)
        .bind(3, hash_secret(page_key))
        .bind(4, now)
        .run();
    return db.changes() == 1;
}

void SsoSessionsRepository::remove(Connection& db, const std::string& session_id) {
    db.prepare("DELETE FROM sso_sessions WHERE session_hash = ?")
        .bind(1, hash_secret(session_id))
        .run();
}

}  // namespace veyrak::standin
