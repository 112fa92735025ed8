// Applies the numbered migrations inside one immediate transaction each, so two processes never
// apply one twice.
#include "store/migrations.hpp"

#include <charconv>

#include "store/timestamps.hpp"

namespace veyrak::standin {

namespace {

// Reads the leading digits as the number, then requires exactly four of them, an underscore, at
// least one character after it and the .sql ending. For example "0003_add_tags.sql" gives 3, while
// "3_tags.sql" or "0003-tags.sql" throw DatabaseError.
int migration_number(const std::string& name) {
    int number = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (error != std::errc{} || end != name.data() + 4 || name.size() < 10 || name[4] != '_' ||
        !name.ends_with(".sql")) {
        throw DatabaseError("migration file name must look like NNNN_name.sql: " + name);
    }
    return number;
}

// COALESCE turns the NULL that MAX gives on an empty table into 0, so a fresh database reports
// version 0 and every migration runs.
int current_version(Connection& db) {
    auto statement = db.prepare("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
    statement.step();
    return static_cast<int>(statement.integer(0));
}

}  // namespace

int apply_migrations(Database& database, const std::vector<MigrationFile>& files) {
    // The numbering is checked before the database is touched, so a misnumbered list changes
    // nothing; since file n must carry number n, an index doubles as a version.
    for (size_t index = 0; index < files.size(); ++index) {
        if (migration_number(files[index].name) != static_cast<int>(index) + 1) {
            throw DatabaseError("migrations must be numbered 1, 2, 3… without gaps; found " +
                                files[index].name);
        }
    }
    const int newest_known = static_cast<int>(files.size());
    database.connection().execute(
        "CREATE TABLE IF NOT EXISTS schema_migrations ("
        "version INTEGER PRIMARY KEY, name TEXT NOT NULL, applied_at TEXT NOT NULL)");
    // Reading the version and applying the missing files share one immediate transaction, so a
    // second process waits here and then finds the newer version; a failing script rolls back the
    // whole run.
    return database.immediate([&](Connection& db) {
        const int version = current_version(db);
        if (version > newest_known) {
            throw DatabaseError("the database schema is version " + std::to_string(version) +
                                ", newer than this program's " + std::to_string(newest_known) +
                                "; use a newer program or another data folder");
        }
        // With version 2 and four files, files[2] and files[3] run as versions 3 and 4, each
        // followed by its stamp row.
        for (int next = version + 1; next <= newest_known; ++next) {
            const auto& file = files[static_cast<size_t>(next - 1)];
            db.execute(file.sql);
            db.prepare("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)")
                .bind(1, std::int64_t{next})
                .bind(2, file.name)
                .bind(3, format_timestamp(system_now_ms()))
                .run();
        }
        return newest_known;
    });
}

}  // namespace veyrak::standin
