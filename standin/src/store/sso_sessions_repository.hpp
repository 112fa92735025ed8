// Single-sign-on sessions: created pending, decided once on the stand-in's own page, answered
// "done" once.
#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

inline constexpr Milliseconds kSsoSessionLifetime = 5LL * 60 * 1000;

enum class SsoState { unknown, pending, approved, denied, expired };

// The two secrets of a new session: the client polls with the id, the browser opens the page with
// the key.
struct NewSsoSession {
    std::string session_id;
    std::string page_key;
};

struct SsoSession {
    SsoState state = SsoState::unknown;
    std::string provider_id;
    std::optional<std::string> user_id;  // set once approved
};

class SsoSessionsRepository {
  public:
    explicit SsoSessionsRepository(Database& database) : database_(database) {}

    // Returns the secrets themselves; only their hashes are stored.
    NewSsoSession create(const std::string& provider_id, Milliseconds now);

    SsoSession find_by_page(const std::string& page_key, Milliseconds now);

    // Approves (with a user) or denies (without one) the pending session of a page; false when it
    // is no longer pending.
    bool decide(const std::string& page_key, const std::optional<std::string>& approved_user,
                Milliseconds now);

    // Reads the session and, when it is approved, removes it and runs `on_approved(db, user_id)` in
    // the same transaction, so an approval is answered exactly once.
    template <class OnApproved>
    SsoSession take(const std::string& session_id, Milliseconds now, OnApproved&& on_approved) {
        return database_.immediate([&](Connection& db) {
            auto session = find(db, "session_hash", session_id, now);
            if (session.state == SsoState::approved) {
                remove(db, session_id);
                on_approved(db, *session.user_id);
            }
            return session;
        });
    }

  private:
    SsoSession find(Connection& db, const char* key_column, const std::string& secret,
                    Milliseconds now);
    void remove(Connection& db, const std::string& session_id);

    Database& database_;
};

}  // namespace veyrak::standin
