// Session rows keyed by the SHA-256 of the session id. Expired rows stay an hour so late polls
// still hear "expired" rather than "unknown", then go when the next session is created.
#include "store/sso_sessions_repository.hpp"

#include "auth/secrets.hpp"

namespace veyrak::standin {

namespace {

constexpr Milliseconds kExpiredKept = 60LL * 60 * 1000;

SsoState state_of(const std::string& status) {
    if (status == "approved") return SsoState::approved;
    if (status == "denied") return SsoState::denied;
    return SsoState::pending;
}

}  // namespace

std::string SsoSessionsRepository::create(const std::string& provider_id, Milliseconds now) {
    auto session_id = random_secret();
    auto& db = database_.connection();
    db.prepare("DELETE FROM sso_sessions WHERE expires_ms <= ?").bind(1, now - kExpiredKept).run();
    db.prepare(
          "INSERT INTO sso_sessions (session_hash, provider_id, status, expires_ms) "
          "VALUES (?, ?, 'pending', ?)")
        .bind(1, hash_secret(session_id))
        .bind(2, provider_id)
        .bind(3, now + kSsoSessionLifetime)
        .run();
    return session_id;
}

SsoSession SsoSessionsRepository::find(Connection& db, const std::string& session_id,
                                       Milliseconds now) {
    auto statement = db.prepare(
        "SELECT provider_id, status, user_id, expires_ms FROM sso_sessions WHERE session_hash = ?");
    statement.bind(1, hash_secret(session_id));
    if (!statement.step()) return {};
    SsoSession session{state_of(statement.text(1)), statement.text(0), statement.optional_text(2)};
    // An approval not yet collected expires with the session, like a pending one.
    if (statement.integer(3) <= now && session.state != SsoState::denied) {
        session.state = SsoState::expired;
    }
    return session;
}

SsoSession SsoSessionsRepository::find(const std::string& session_id, Milliseconds now) {
    return find(database_.connection(), session_id, now);
}

bool SsoSessionsRepository::decide(const std::string& session_id,
                                   const std::optional<std::string>& approved_user,
                                   Milliseconds now) {
    auto& db = database_.connection();
    db.prepare(
          "UPDATE sso_sessions SET status = ?, user_id = ? "
          "WHERE session_hash = ? AND status = 'pending' AND expires_ms > ?")
        .bind(1, std::string_view(approved_user ? "approved" : "denied"))
        .bind(2, approved_user)
        .bind(3, hash_secret(session_id))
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
