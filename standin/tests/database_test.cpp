// Nested transactions: an inner one is a savepoint, so its failure undoes only its own writes and
// the outer one decides whether anything is kept.
#include "store/database.hpp"

#include <gtest/gtest.h>

#include <set>

#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

struct NestingCase {
    std::string name;
    bool inner_fails;
    bool outer_fails;  // after the inner transaction has ended
    std::set<std::string> kept;
};

std::ostream& operator<<(std::ostream& out, const NestingCase& row) {
    return out << row.name;
}

class NestedTransactions : public ::testing::TestWithParam<NestingCase> {
  protected:
    void SetUp() override { database.connection().execute("CREATE TABLE notes (text TEXT)"); }

    static void add(Connection& db, const std::string& text) {
        db.prepare("INSERT INTO notes (text) VALUES (?)").bind(1, text).run();
    }

    std::set<std::string> notes() {
        std::set<std::string> found;
        auto statement = database.connection().prepare("SELECT text FROM notes");
        while (statement.step()) found.insert(statement.text(0));
        return found;
    }

    TemporaryFolder folder;
    Database database{folder.path() / "db"};
};

TEST_P(NestedTransactions, InnerPartsRollBackAloneAndTheOuterOneDecides) {
    const auto& row = GetParam();
    try {
        database.immediate([&](Connection& db) {
            add(db, "outer before");
            try {
                database.immediate([&](Connection& inner) {
                    add(inner, "inner");
                    database.immediate([&](Connection& innermost) { add(innermost, "innermost"); });
                    if (row.inner_fails) throw std::runtime_error("inner part failed");
                });
            } catch (const std::runtime_error&) {
                // The outer part carries on without the inner one.
            }
            add(db, "outer after");
            if (row.outer_fails) throw std::runtime_error("outer part failed");
        });
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(notes(), row.kept);
    // Nothing is left open: a new transaction starts at the outermost level again.
    database.immediate([&](Connection& db) { add(db, "later"); });
    EXPECT_TRUE(notes().contains("later"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, NestedTransactions,
    ::testing::Values(NestingCase{"all_succeed",
                                  false,
                                  false,
                                  {"outer before", "inner", "innermost", "outer after"}},
                      NestingCase{"inner_fails", true, false, {"outer before", "outer after"}},
                      NestingCase{"outer_fails_after_inner_succeeded", false, true, {}},
                      NestingCase{"both_fail", true, true, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace veyrak::standin::testing
