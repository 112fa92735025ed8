/*
 * Each count prepares one COUNT(*) query on the shared connection, steps it once and returns the
 * first column. The private helper binds a timestamp to the first placeholder only when one is
 * given. library_documents binds its status string itself, and its join limits documents to bases
 * whose owner_kind is 'library'.
 */
#include "store/installation_counts.hpp"

namespace veyrak::standin {

std::int64_t InstallationCounts::count(const char* sql, std::optional<Milliseconds> since) {
    auto statement = database_.connection().prepare(sql);
    if (since) statement.bind(1, *since);
    // COUNT(*) without GROUP BY yields exactly one row, so the 0 branch only guards a step that
    // returns no row.
    return statement.step() ? statement.integer(0) : 0;
}

std::int64_t InstallationCounts::users() {
    return count("SELECT COUNT(*) FROM users");
}

std::int64_t InstallationCounts::departments() {
    return count("SELECT COUNT(*) FROM departments");
}

std::int64_t InstallationCounts::users_signed_in_since(Milliseconds since) {
    // The bound `since` is compared with >=, so a sign-in exactly at `since` counts; inactive
    // accounts never count, however recent their login.
    return count("SELECT COUNT(*) FROM users WHERE is_active = 1 AND last_login_ms >= ?", since);
}

std::int64_t InstallationCounts::knowledge_bases() {
    return count("SELECT COUNT(*) FROM knowledge_bases WHERE owner_kind = 'library'");
}

std::int64_t InstallationCounts::library_documents(const char* status) {
    auto statement = database_.connection().prepare(
        "SELECT COUNT(*) FROM kb_documents d JOIN knowledge_bases b ON b.id = d.kb_id "
        "WHERE b.owner_kind = 'library' AND d.status = ?");
    statement.bind(1, status);
    return statement.step() ? statement.integer(0) : 0;
}

}  // namespace veyrak::standin
