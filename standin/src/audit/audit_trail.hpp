// The audit trail: entries appended to a hash chain, read back as the console shows them, verified,
// and made anonymous when their account is erased without breaking the chain.
#pragma once

#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/audit_repository.hpp"
#include "store/timestamps.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin {

// The previous hash of the first entry.
inline constexpr const char* kChainStart =
    "0000000000000000000000000000000000000000000000000000000000000000";

struct ChainReport {
    bool ok = true;
    std::int64_t checked = 0;  // entries that followed, up to the first that did not
    std::optional<std::string> first_bad_id;
    std::optional<std::string> last_hash;  // stored hash of the newest entry
};

// An entry as the console and the collectors receive it.
nlohmann::json audit_entry_json(const AuditRow& row);

class AuditTrail {
  public:
    using Listener = std::function<void(const nlohmann::json& entry)>;

    AuditTrail(AuditRepository& entries, Clock clock)
        : entries_(entries), clock_(std::move(clock)) {}

    // `user` is who acted (null: the system). Whatever names a person belongs in summary and
    // details of an entry with a user, since only those are made anonymous on erasure.
    void record(const std::string& kind, const UserRecord* user, const std::string& summary,
                const nlohmann::json& details = nullptr);

    // Called after each entry is committed, outside the write, on the recording thread.
    void set_listener(Listener listener);

    ChainReport verify();

    // Inside the transaction that removes the account: its entries lose user, summary and details
    // and keep the digests their hashes were made from; then its salt goes.
    static void pseudonymise(Connection& db, const std::string& user_id);

  private:
    AuditRepository& entries_;
    Clock clock_;
    std::mutex listener_mutex_;
    Listener listener_;
};

}  // namespace veyrak::standin
