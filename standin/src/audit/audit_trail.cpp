// The chain. hash = SHA-256(prev_hash + "\n" + canonical form), both as lower-case hex, where the
// canonical form is the compact JSON object with sorted keys
//   {"details", "id", "kind", "personal", "summary", "ts", "user"}
// with ts in milliseconds and details as the stored JSON text (never re-serialised, so number
// formatting cannot change a hash). For a system entry "user" and "personal" are null and summary
// and details are plain. For an entry with a user, summary and details are null and instead
//   user     = HMAC-SHA-256(salt, user_id)
//   personal = HMAC-SHA-256(salt, {"details": details, "summary": summary} as compact JSON)
// so the person enters the hash only through digests keyed by the account's salt. Erasure stores
// those two digests in the row, blanks the plain fields and deletes the salt; the hash still
// recomputes from the stored digests, and without the salt nothing links them to the person.
#include "audit/audit_trail.hpp"

#include <unordered_map>

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kErasedSummary = "Entry of an erased account";

struct Digests {
    std::string user;
    std::string personal;
};

Digests digests_of(const AuditRow& row, const std::string& salt) {
    const nlohmann::json personal{{"details", row.details}, {"summary", row.summary}};
    return {keyed_hash(salt, *row.user_id), keyed_hash(salt, personal.dump())};
}

std::string chain_hash(const AuditRow& row, const std::optional<Digests>& digests) {
    nlohmann::json canonical{{"id", row.id}, {"kind", row.kind}, {"ts", row.ts}};
    if (digests) {
        canonical["user"] = digests->user;
        canonical["personal"] = digests->personal;
        canonical["summary"] = nullptr;
        canonical["details"] = nullptr;
    } else {
        canonical["user"] = nullptr;
        canonical["personal"] = nullptr;
        canonical["summary"] = row.summary;
        canonical["details"] = row.details;
    }
    return hash_secret(row.prev_hash + "\n" + canonical.dump());
}

// The digests a stored row was hashed over; nullopt for a system entry. Throws nothing: a live
// row whose salt is gone gets digests that cannot match.
std::optional<Digests> stored_digests(const AuditRow& row,
                                      const std::function<std::optional<std::string>()>& salt) {
    if (row.user_id) {
        const auto key = salt();
        if (!key) return Digests{"missing salt", "missing salt"};
        return digests_of(row, *key);
    }
    if (row.user_digest || row.personal_digest)
        return Digests{row.user_digest.value_or(""), row.personal_digest.value_or("")};
    return std::nullopt;
}

}  // namespace

nlohmann::json audit_entry_json(const AuditRow& row) {
    nlohmann::json user = nullptr;
    if (row.username) {
        user = {{"username", *row.username}};
    } else if (row.user_digest) {
        // Entries of one erased account still read as one person, named by nobody.
        user = {{"username", "erased-" + row.user_digest->substr(0, 8)}};
    }
    auto details = nlohmann::json::parse(row.details, nullptr, false);
    if (details.is_discarded()) details = row.details;
    return {{"id", row.id},     {"ts", format_timestamp(row.ts)}, {"user", user},
            {"kind", row.kind}, {"summary", row.summary},         {"details", details}};
}

void AuditTrail::record(const std::string& kind, const UserRecord* user, const std::string& summary,
                        const nlohmann::json& details) {
    AuditRow row;
    row.id = random_id();
    row.ts = clock_();
    row.kind = kind;
    row.summary = summary;
    row.details = details.dump();
    if (user) {
        row.user_id = user->id;
        row.username = user->username;
    }
    // Reading the last hash and appending in one immediate transaction: two writers can never
    // both build on the same predecessor.
    entries_.database().immediate([&](Connection& db) {
        row.prev_hash = AuditRepository::last_hash(db).value_or(kChainStart);
        std::optional<Digests> digests;
        if (user) {
            auto salt = AuditRepository::salt_of(db, user->id);
            if (!salt) {
                salt = random_secret();
                AuditRepository::insert_salt(db, user->id, *salt);
            }
            digests = digests_of(row, *salt);
        }
        row.hash = chain_hash(row, digests);
        AuditRepository::insert(db, row);
    });
    Listener listener;
    {
        std::lock_guard lock(listener_mutex_);
        listener = listener_;
    }
    if (listener) listener(audit_entry_json(row));
}

void AuditTrail::set_listener(Listener listener) {
    std::lock_guard lock(listener_mutex_);
    listener_ = std::move(listener);
}

ChainReport AuditTrail::verify() {
    ChainReport report;
    std::string previous = kChainStart;
    std::unordered_map<std::string, std::optional<std::string>> salts;
    auto& db = entries_.database().connection();
    entries_.each_in_order(
        std::numeric_limits<Milliseconds>::min(), std::numeric_limits<Milliseconds>::max(),
        [&](const AuditRow& row) {
            report.last_hash = row.hash;
            if (!report.ok) return;
            const auto digests = stored_digests(row, [&]() {
                auto found = salts.find(*row.user_id);
                if (found == salts.end())
                    found = salts.emplace(*row.user_id, AuditRepository::salt_of(db, *row.user_id))
                                .first;
                return found->second;
            });
            // The stored prev_hash must name the real predecessor, or a deleted entry would go
            // unnoticed.
            if (row.prev_hash != previous || chain_hash(row, digests) != row.hash) {
                report.ok = false;
                report.first_bad_id = row.id;
                return;
            }
            previous = row.hash;
            ++report.checked;
        });
    return report;
}

void AuditTrail::pseudonymise(Connection& db, const std::string& user_id) {
    const auto salt = AuditRepository::salt_of(db, user_id);
    for (auto row : AuditRepository::entries_of(db, user_id)) {
        // Without a salt the entry could not be verified before either; it is blanked all the same.
        const auto digests =
            salt ? digests_of(row, *salt) : Digests{"missing salt", "missing salt"};
        row.user_id.reset();
        row.user_digest = digests.user;
        row.personal_digest = digests.personal;
        row.summary = kErasedSummary;
        row.details = "null";
        AuditRepository::replace_personal(db, row);
    }
    AuditRepository::delete_salt(db, user_id);
}

}  // namespace veyrak::standin
