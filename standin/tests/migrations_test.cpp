// Migrations run in order once each, are stamped, and a database from a newer program is refused.
#include "store/migrations.hpp"

#include <gtest/gtest.h>

#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

// Two numbered migrations. The second inserts into the table the first creates, so it can only
// succeed after the first has run.
std::vector<MigrationFile> two_migrations() {
    return {{"0001_first.sql", "CREATE TABLE first (id INTEGER);"},
            {"0002_second.sql", "CREATE TABLE second (id INTEGER); INSERT INTO first VALUES (1);"}};
}

// Steps once and reads column 0 as an integer, so the query must return at least one row, as
// COUNT(*) does.
int count(Database& database, const std::string& sql) {
    auto statement = database.connection().prepare(sql);
    statement.step();
    return static_cast<int>(statement.integer(0));
}

// Only 0001 gives version 1. Both files give 2, and running them again still gives 2. One row in
// first shows that 0002's insert ran exactly once.
TEST(Migrations, ApplyInOrderOnceAndStamp) {
    TemporaryFolder folder;
    Database database(folder.path() / "db");
    auto files = two_migrations();
    files.resize(1);
    EXPECT_EQ(apply_migrations(database, files), 1);
    EXPECT_EQ(apply_migrations(database, two_migrations()), 2);
    EXPECT_EQ(apply_migrations(database, two_migrations()), 2);
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM first"), 1);
    auto stamps = database.connection().prepare(
        "SELECT version, name FROM schema_migrations ORDER BY version");
    ASSERT_TRUE(stamps.step());
    EXPECT_EQ(stamps.text(1), "0001_first.sql");
    ASSERT_TRUE(stamps.step());
    EXPECT_EQ(stamps.text(1), "0002_second.sql");
    EXPECT_FALSE(stamps.step());
}

// The database is stamped at version 2, so a program that knows only 0001 must throw rather than
// run against the newer schema.
TEST(Migrations, RefuseANewerSchema) {
    TemporaryFolder folder;
    Database database(folder.path() / "db");
    apply_migrations(database, two_migrations());
    auto files = two_migrations();
    files.resize(1);
    EXPECT_THROW(apply_migrations(database, files), DatabaseError);
}

// The second file fails on a missing table. Neither table and no stamp remains, so the whole run
// is undone, the already successful first file included.
TEST(Migrations, AFailingMigrationLeavesNoStampAndNoHalfChange) {
    TemporaryFolder folder;
    Database database(folder.path() / "db");
    auto files = two_migrations();
    files[1].sql = "CREATE TABLE second (id INTEGER); INSERT INTO missing VALUES (1);";
    EXPECT_THROW(apply_migrations(database, files), DatabaseError);
    EXPECT_EQ(count(database, "SELECT COUNT(*) FROM schema_migrations"), 0);
    EXPECT_EQ(
        count(database, "SELECT COUNT(*) FROM sqlite_master WHERE name IN ('first', 'second')"), 0);
}

class BadMigrationNames : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(BadMigrationNames, AreRefused) {
    TemporaryFolder folder;
    Database database(folder.path() / "db");
    std::vector<MigrationFile> files;
    for (const auto& name : GetParam()) files.push_back({name, "SELECT 1;"});
    EXPECT_THROW(apply_migrations(database, files), DatabaseError);
}

// Refused name lists: numbering that starts at 0002, two files with one version, a version shorter
// than four digits, no .sql extension, and a dash instead of an underscore.
INSTANTIATE_TEST_SUITE_P(Table, BadMigrationNames,
                         ::testing::Values(std::vector<std::string>{"0002_gap.sql"},
                                           std::vector<std::string>{"0001_a.sql", "0001_b.sql"},
                                           std::vector<std::string>{"1_short.sql"},
                                           std::vector<std::string>{"0001_no_extension"},
                                           std::vector<std::string>{"0001-dash.sql"}));

// Version 999 is stamped inside a block, so that Database is destroyed before the server opens the
// same standin.db. The server constructor must throw DatabaseError whose message mentions the
// newer schema. Reaching ADD_FAILURE means the file was accepted.
TEST(Migrations, TheServerRefusesADataFolderFromANewerProgram) {
    TemporaryFolder folder;
    {
        Database database(folder.path() / "standin.db");
        apply_migrations(database, migration_files());
        database.connection().execute(
            "INSERT INTO schema_migrations (version, name, applied_at) VALUES (999, "
            "'0999_future.sql', '')");
    }
    try {
        StandinServer server(quick_options(folder.path()));
        ADD_FAILURE() << "a newer schema was accepted";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("newer than this program"), std::string::npos);
    }
}

}  // namespace
}  // namespace veyrak::standin::testing
