// Bearer tokens: 256 random bits handed out once, stored only as a hash, valid for a fixed
// lifetime.
#pragma once

#include <optional>
#include <string>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

inline constexpr Milliseconds kTokenLifetime = 24LL * 60 * 60 * 1000;

class TokensRepository {
  public:
    explicit TokensRepository(Database& database) : database_(database) {}

    // Returns the token itself; only its hash is stored. `db` lets callers issue inside their
    // transaction.
    std::string issue(Connection& db, const std::string& user_id, Milliseconds now);
    std::string issue(const std::string& user_id, Milliseconds now);

    // The user a live token belongs to.
    std::optional<std::string> user_of(const std::string& token, Milliseconds now);

    // Ends every other session of the user, e.g. after a password change.
    void revoke_all_but(const std::string& user_id, const std::string& kept_token);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
