// Audit entries and the per-account salts as plain records. The chain's rules (what is hashed, how
// erasure rewrites an entry) live with the trail; this file only reads and writes rows.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct AuditRow {
    std::int64_t seq = 0;  // chain order
    std::string id;
    Milliseconds ts = 0;
    std::optional<std::string> user_id;   // null for the system and for erased accounts
    std::optional<std::string> username;  // read only: the account's current name, if it exists
    std::string kind;
    std::string summary;
    std::string details = "null";                // JSON text
    std::optional<std::string> user_digest;      // set once the account was erased
    std::optional<std::string> personal_digest;  // likewise
    std::string prev_hash;
    std::string hash;
};

struct AuditFilter {
    std::optional<std::string> user_id;
    std::optional<std::string> kind;
    Milliseconds from = std::numeric_limits<Milliseconds>::min();  // included
    Milliseconds to = std::numeric_limits<Milliseconds>::max();    // excluded
    std::string text;  // contained in the summary; empty matches all
    std::int64_t limit = 50;
    std::int64_t offset = 0;
};

struct AuditPage {
    std::vector<AuditRow> items;  // newest first
    std::int64_t total = 0;       // every match, across pages
};

class AuditRepository {
  public:
    explicit AuditRepository(Database& database) : database_(database) {}

    Database& database() { return database_; }

    AuditPage search(const AuditFilter& filter);
    // Entries within [from, to) oldest first, one at a time, so a long trail is never held whole.
    void each_in_order(Milliseconds from, Milliseconds to,
                       const std::function<void(const AuditRow&)>& visit);

    // The rest work inside the caller's transaction.
    static std::optional<std::string> last_hash(Connection& db);
    static void insert(Connection& db, const AuditRow& row);
    static std::optional<std::string> salt_of(Connection& db, const std::string& user_id);
    static void insert_salt(Connection& db, const std::string& user_id, const std::string& salt);
    static void delete_salt(Connection& db, const std::string& user_id);
    static std::vector<AuditRow> entries_of(Connection& db, const std::string& user_id);
    // Writes the fields erasure changes: user_id, summary, details and the two digests.
    static void replace_personal(Connection& db, const AuditRow& row);

    void delete_all();

  private:
    Database& database_;
};

}  // namespace veyrak::standin
