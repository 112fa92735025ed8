// The read and the write of a merge run in one immediate transaction, so two saves of different
// fields arriving together both survive.
#include "store/customization_repository.hpp"

namespace veyrak::standin {

namespace {

// Returns the default empty-object groups when the user has no row; a stored group that is not
// valid JSON makes parse throw.
CustomizationRecord read_record(Connection& db, const std::string& user_id) {
    auto statement =
        db.prepare("SELECT preferences, profile FROM customizations WHERE user_id = ?");
    statement.bind(1, user_id);
    if (!statement.step()) return {};
    return {nlohmann::json::parse(statement.text(0)), nlohmann::json::parse(statement.text(1))};
}

}  // namespace

CustomizationRecord CustomizationRepository::find(const std::string& user_id) {
    return read_record(database_.connection(), user_id);
}

CustomizationRecord CustomizationRepository::merge(const std::string& user_id,
                                                   const CustomizationRecord& changes) {
    // update overwrites only the top-level keys present in changes and keeps the rest, replacing a
    // nested object whole: stored {"a":1,"b":2} with changes {"b":3} gives {"a":1,"b":3}.
    return database_.immediate([&](Connection& db) {
        auto record = read_record(db, user_id);
        record.preferences.update(changes.preferences);
        record.profile.update(changes.profile);
        // Upsert: the first save inserts the row, and later saves replace both groups with the
        // merged values.
        db.prepare(
              "INSERT INTO customizations (user_id, preferences, profile) VALUES (?, ?, ?) "
              "ON CONFLICT (user_id) DO UPDATE SET preferences = excluded.preferences, "
              "profile = excluded.profile")
            .bind(1, user_id)
            .bind(2, record.preferences.dump())
            .bind(3, record.profile.dump())
            .run();
        // The caller gets the merged groups exactly as they were written.
        return record;
    });
}

}  // namespace veyrak::standin
