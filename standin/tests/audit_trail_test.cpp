// The audit trail: its filters, its export window, the chain under concurrent writers, tampering
// found by entry, erasure that keeps the chain whole, and the events sign-in and the console
// record.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <thread>

#include "audit/audit_trail.hpp"
#include "chat_stream_client.hpp"
#include "store/database.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Password shared by alice and bob. The sign_in event row also lists it as the text that must
// never appear in the new login entry.
constexpr const char* kPassword = "account password 1";

// One entry the fixture writes straight through its own trail. ts is parsed and set as the trail's
// clock just before the write, so the entry carries exactly this time.
struct Seed {
    const char* ts;
    const char* kind;
    const char* username;  // "" for the system
    const char* summary;
};

// Oldest first; a summary names its seed in the tables below.
const Seed kSeeds[] = {
    {"2026-03-01T10:00:00Z", "login", "alice", "Signed in as alice"},
    {"2026-03-02T23:59:59.999Z", "chat_request", "alice", "Asked for 100% of the budget"},
    {"2026-03-03T00:00:00Z", "login_failed", "bob", "Failed sign-in as bob: wrong_credentials"},
    {"2026-03-04T12:00:00Z", "model_call", "", "Demo model answered"},
    {"2026-03-05T08:00:00Z", "admin_action", "alice", "POST /admin/departments"},
};

// A server whose trail holds exactly kSeeds, written by a second trail over the same database as
// another process of the installation would.
class AuditFixture : public ::testing::Test {
  protected:
    // Creates alice and bob through the API and keeps their ids in users_, so seeds and queries
    // can refer to them by name. delete_all then removes every stored entry, including any the
    // admin sign-in and account creation produced, so totals below count only the five seeds.
    void SetUp() override {
        admin_ = TestServer::bearer(server_.sign_in("admin", kAdminPassword));
        for (const char* name : {"alice", "bob"}) {
            const auto reply = server_.create_user({{"username", name}, {"password", kPassword}});
            ASSERT_EQ(reply.status, 201) << reply.text;
            UserRecord user;
            user.id = reply.body.at("id").get<std::string>();
            user.username = name;
            users_[name] = user;
        }
        entries_.delete_all();
        for (const auto& seed : kSeeds) {
            // The trail's clock lambda reads now_, so it must be set before each record call.
            // After SetUp it stays at the last seed's time (2026-03-05T08:00:00Z), so every later
            // trail_.record call in these tests gets that same timestamp.
            now_ = *parse_timestamp(seed.ts);
            // The system seed has an empty username, which is not a key of users_. find returns
            // end, a null user is passed, and the entry is a system entry.
            const auto user = users_.find(seed.username);
            trail_.record(seed.kind, user == users_.end() ? nullptr : &user->second, seed.summary,
                          {{"seed", seed.summary}});
        }
    }

    // Every audit read in these tests goes through here with the admin's bearer header. The event
    // table's admin_read row expects such GETs to record nothing, which keeps before/after totals
    // comparable.
    Reply get(const std::string& path) { return server_.send("GET", "/api/v1" + path, "", admin_); }

    // Seeds' entry ids by summary, read back from the list.
    std::map<std::string, std::string> ids_by_summary() {
        // Seed summaries are distinct, so no key overwrites another. limit=200 is the largest
        // limit the refusal test accepts (201 is refused), and it covers the five seeds.
        std::map<std::string, std::string> ids;
        const auto listed = get("/admin/audit?limit=200");
        for (const auto& item : listed.body.at("items"))
            ids[item.at("summary").get<std::string>()] = item.at("id").get<std::string>();
        return ids;
    }

    // Binds one id to the single ? placeholder and runs the statement on the database directly,
    // bypassing the server, to tamper with rows or erase salts.
    void run_sql(const std::string& sql, const std::string& id) {
        database_.connection().prepare(sql).bind(1, id).run();
    }

    TestServer server_;
    httplib::Headers admin_;
    std::map<std::string, UserRecord> users_;
    // Members are built in declaration order. database_ needs server_'s data folder, entries_
    // needs database_, and trail_ needs entries_ and now_, so this order must be kept.
    Database database_{server_.data_folder() / "standin.db"};
    AuditRepository entries_{database_};
    // Atomic because the clock lambda is also called from the eight writer threads in the
    // concurrency test.
    std::atomic<Milliseconds> now_{0};
    AuditTrail trail_{entries_, [this] { return now_.load(); }};
};

// --- Filters ---

struct FilterCase {
    std::string name;
    std::string query;                  // "{alice}" and "{bob}" stand for the accounts' ids
    std::vector<std::string> expected;  // summaries, newest first
    // Count of all matches before paging, so it can exceed expected's size. For example,
    // first_page lists two summaries with total 5.
    std::int64_t total;
};

// Gives gtest the row's name when it prints a failing parameter.
std::ostream& operator<<(std::ostream& out, const FilterCase& row) {
    return out << row.name;
}

class AuditFilterTable : public AuditFixture, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(AuditFilterTable, AnswersTheMatchingEntriesNewestFirst) {
    const auto& row = GetParam();
    auto query = row.query;
    // Replaces every "{alice}" or "{bob}" in the query with that account's id. Each search
    // restarts from the beginning after a replacement.
    for (const auto& [name, user] : users_) {
        const auto token = "{" + name + "}";
        for (auto at = query.find(token); at != std::string::npos; at = query.find(token))
            query.replace(at, token.size(), user.id);
    }
    const auto reply = get("/admin/audit" + query);
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.body.at("total"), row.total);
    std::vector<std::string> summaries;
    for (const auto& item : reply.body.at("items")) {
        const auto summary = item.at("summary").get<std::string>();
        summaries.push_back(summary);
        const auto seed = std::find_if(std::begin(kSeeds), std::end(kSeeds),
                                       [&](const Seed& s) { return summary == s.summary; });
        ASSERT_NE(seed, std::end(kSeeds)) << summary;
        // A non-empty username means the listed user must be exactly {"username": name}, with no
        // other field. The system seed expects JSON null.
        const json user = *seed->username ? json{{"username", seed->username}} : json(nullptr);
        EXPECT_EQ(item.at("user"), user) << summary;
        EXPECT_EQ(item.at("kind"), seed->kind);
        EXPECT_EQ(item.at("details"), json({{"seed", summary}}));
        // Compares parsed instants, not strings, so a different but equal rendering of the time
        // still passes. S2's "23:59:59.999Z" is one example.
        EXPECT_EQ(parse_timestamp(item.at("ts").get<std::string>()), parse_timestamp(seed->ts));
    }
    EXPECT_EQ(summaries, row.expected);
}

// S1 to S5 follow kSeeds, so S1 is the oldest and S5 the newest.
const std::string S1 = kSeeds[0].summary, S2 = kSeeds[1].summary, S3 = kSeeds[2].summary,
                  S4 = kSeeds[3].summary, S5 = kSeeds[4].summary;

// Date bounds are whole days, inclusive. to=2026-03-02 keeps S2 at 23:59:59.999, and
// from=2026-03-03 keeps S3 at midnight. kind is exact: login matches S1 but not S3's login_failed,
// so bob plus login gives nothing. % and _ are taken literally. Only S3's summary holds an
// underscore, although several kinds do, so q does not search kinds. Paging keeps total at 5:
// offset 4 with limit 2 returns S1 alone, and offset 9 returns nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, AuditFilterTable,
    ::testing::Values(
        FilterCase{"no_filter", "", {S5, S4, S3, S2, S1}, 5},
        FilterCase{
            "empty_parameters_match_all", "?user_id=&kind=&q=&from=&to=", {S5, S4, S3, S2, S1}, 5},
        FilterCase{"kind", "?kind=login", {S1}, 1},
        FilterCase{"kind_not_offered_still_filters", "?kind=code_execution", {}, 0},
        FilterCase{"user", "?user_id={alice}", {S5, S2, S1}, 3},
        FilterCase{"user_and_kind", "?user_id={bob}&kind=login", {}, 0},
        FilterCase{"one_day_includes_its_last_instant", "?from=2026-03-02&to=2026-03-02", {S2}, 1},
        FilterCase{"from_only", "?from=2026-03-03", {S5, S4, S3}, 3},
        FilterCase{"to_only", "?to=2026-03-02", {S2, S1}, 2},
        FilterCase{"text_ignores_letter_case", "?q=SIGNED", {S1}, 1},
        FilterCase{"percent_is_literal", "?q=%25", {S2}, 1},
        FilterCase{"underscore_is_literal", "?q=_", {S3}, 1},
        FilterCase{"text_trimmed", "?q=%20model%20", {S4}, 1},
        FilterCase{"text_matches_nothing", "?q=nothing%20like%20it", {}, 0},
        FilterCase{"first_page", "?limit=2", {S5, S4}, 5},
        FilterCase{"last_page", "?limit=2&offset=4", {S1}, 5},
        FilterCase{"past_the_end", "?offset=9", {}, 5},
        FilterCase{"filter_and_page", "?user_id={alice}&limit=1&offset=1", {S2}, 3}));

// A refused query and the field name expected in the error's loc.
struct RefusedQuery {
    std::string query;
    std::string field;
};

TEST_F(AuditFixture, RefusesMalformedParametersNamingEach) {
    // limit must lie between 1 and 200 and be a number. offset may not be negative. Dates must be
    // zero-padded YYYY-MM-DD and real calendar days, so 2026-02-30 is refused.
    const RefusedQuery rows[] = {
        {"?limit=0", "limit"},       {"?limit=201", "limit"},    {"?limit=ten", "limit"},
        {"?offset=-1", "offset"},    {"?from=2026-3-1", "from"}, {"?to=2026-02-30", "to"},
        {"?from=yesterday", "from"},
    };
    for (const auto& row : rows) {
        const auto reply = get("/admin/audit" + row.query);
        // Each refusal is expected separately with 422, so one accepted bad value fails only its
        // own row.
        EXPECT_EQ(reply.status, 422) << row.query << ": " << reply.text;
        // Problems of the query are reported like the other lists' (under "body").
        EXPECT_TRUE(
            json_contains(reply.body, {{"detail", json::array({{{"loc", {"body", row.field}}}})}}))
            << row.query << ": " << reply.text;
    }
}

// --- Export ---

TEST_F(AuditFixture, ExportHoldsExactlyTheDaysAskedOldestFirst) {
    // An export query and the summaries expected in file order, which is oldest first, the reverse
    // of the list.
    struct Window {
        std::string query;
        std::vector<std::string> expected;
    };
    // 2026-03-02 to 2026-03-04 is inclusive at both ends, giving S2, S3 and S4. In the last row,
    // kind=login and q=x would match nothing if applied, yet S4 is still exported, so only the
    // dates apply.
    const Window rows[] = {
        {"?from=2026-03-02&to=2026-03-04", {S2, S3, S4}},
        {"?from=2026-03-05", {S5}},
        {"?to=2026-03-01", {S1}},
        {"?from=2026-03-06&to=2026-03-09", {}},
        // The user, kind and search filters are not the export's.
        {"?kind=login&q=x&from=2026-03-04&to=2026-03-04", {S4}},
    };
    for (const auto& row : rows) {
        const auto reply = get("/admin/audit/export" + row.query);
        ASSERT_EQ(reply.status, 200) << row.query << ": " << reply.text;
        // The export is served as a download, not shown inline.
        EXPECT_NE(reply.header("Content-Disposition").find("attachment"), std::string::npos);
        // The body is one JSON entry per line. std::getline splits it, and an empty window yields
        // no lines at all.
        std::istringstream lines(reply.text);
        std::vector<std::string> summaries;
        for (std::string line; std::getline(lines, line);) {
            const auto entry = json::parse(line);
            EXPECT_TRUE(entry.contains("id") && entry.contains("ts") && entry.contains("user"));
            summaries.push_back(entry.at("summary").get<std::string>());
        }
        EXPECT_EQ(summaries, row.expected) << row.query;
    }
}

// --- The chain ---

TEST_F(AuditFixture, ConcurrentWritersNeverForkTheChain) {
    // 8 threads writing 50 entries each add 400 entries on top of the seeds. All of them share the
    // last seed's timestamp.
    constexpr int kThreads = 8;
    constexpr int kPerThread = 50;
    std::vector<std::thread> writers;
    for (int thread = 0; thread < kThreads; ++thread) {
        writers.emplace_back([this, thread] {
            // Odd threads write as alice and even threads as bob.
            const auto& user = users_.at(thread % 2 ? "alice" : "bob");
            for (int index = 0; index < kPerThread; ++index) {
                // Threads 0, 3 and 6 pass a null user, so system entries and user entries
                // interleave.
                trail_.record("tool_call", thread % 3 ? &user : nullptr,
                              "call " + std::to_string(thread) + "." + std::to_string(index));
            }
        });
    }
    for (auto& writer : writers) writer.join();
    // 5 seeds plus 8 × 50 = 405.
    const auto total = static_cast<std::int64_t>(std::size(kSeeds)) + kThreads * kPerThread;
    // total counts every entry even with limit=1.
    EXPECT_EQ(get("/admin/audit?limit=1").body.at("total"), total);
    const auto verified = get("/admin/audit/verify");
    ASSERT_EQ(verified.status, 200) << verified.text;
    EXPECT_EQ(verified.body.at("ok"), true) << verified.text;
    // checked equal to the total, with no bad id, means all 405 entries form one unbroken chain
    // rather than branches.
    EXPECT_EQ(verified.body.at("checked"), total);
    EXPECT_EQ(verified.body.at("first_bad_id"), nullptr);
    // The newest entry is the chain's end.
    const auto newest = get("/admin/audit?limit=1").body.at("items").at(0).at("id");
    auto hash = database_.connection().prepare("SELECT hash FROM audit_entries WHERE id = ?");
    hash.bind(1, newest.get<std::string>());
    ASSERT_TRUE(hash.step());
    EXPECT_EQ(verified.body.at("last_hash"), hash.text(0));
}

struct Tampering {
    std::string name;
    // The row runs this statement once, with the target seed's id bound.
    std::string sql;  // ? is the id of seed `target`
    size_t target;
    size_t first_bad;      // index of the seed reported
    bool removes = false;  // the entry is gone, so one fewer precedes the one reported
};

std::ostream& operator<<(std::ostream& out, const Tampering& row) {
    return out << row.name;
}

class AuditTamperingTable : public AuditFixture, public ::testing::WithParamInterface<Tampering> {};

TEST_P(AuditTamperingTable, ReportsTheFirstEntryThatNoLongerFollows) {
    const auto& row = GetParam();
    // Ids are read before tampering, because a deleted entry can no longer be listed afterwards.
    const auto ids = ids_by_summary();
    // The chain is checked before tampering, so a failure afterwards can only come from the
    // statement.
    const auto before = get("/admin/audit/verify");
    ASSERT_EQ(before.body.at("ok"), true) << before.text;
    run_sql(row.sql, ids.at(kSeeds[row.target].summary));
    const auto after = get("/admin/audit/verify");
    ASSERT_EQ(after.status, 200) << after.text;
    EXPECT_EQ(after.body.at("ok"), false);
    EXPECT_EQ(after.body.at("first_bad_id"), ids.at(kSeeds[row.first_bad].summary));
    // Only seeds are stored, so the count of entries verified before the bad one is its seed
    // index. Deleting seed 1 reports seed 2 with only S1 before it: 2 − 1 = 1.
    EXPECT_EQ(after.body.at("checked"), static_cast<std::int64_t>(row.first_bad - row.removes));
}

// Changing an entry's summary, details, time, kind or user is reported at that entry, for both
// user and system entries. Both a changed user_id and a cleared one are caught. Deleting seed 1 is
// reported at the seed after it.
INSTANTIATE_TEST_SUITE_P(
    Table, AuditTamperingTable,
    ::testing::Values(
        Tampering{"summary_of_a_user_entry",
                  "UPDATE audit_entries SET summary = 'Signed in as mallory' WHERE id = ?", 0, 0},
        Tampering{"details_of_a_user_entry", "UPDATE audit_entries SET details = '{}' WHERE id = ?",
                  1, 1},
        Tampering{"summary_of_a_system_entry",
                  "UPDATE audit_entries SET summary = 'Nothing happened' WHERE id = ?", 3, 3},
        Tampering{"time", "UPDATE audit_entries SET ts_ms = ts_ms + 1 WHERE id = ?", 2, 2},
        Tampering{"kind", "UPDATE audit_entries SET kind = 'login' WHERE id = ?", 2, 2},
        Tampering{"moved_to_another_user",
                  "UPDATE audit_entries SET user_id = (SELECT id FROM users WHERE username = "
                  "'bob') WHERE id = ?",
                  0, 0},
        Tampering{"made_a_system_entry", "UPDATE audit_entries SET user_id = NULL WHERE id = ?", 4,
                  4},
        Tampering{"deleted_entry_breaks_its_successor", "DELETE FROM audit_entries WHERE id = ?", 1,
                  2, true},
        Tampering{"rehashed_alone_breaks_its_successor",
                  "UPDATE audit_entries SET hash = '00' || substr(hash, 3) WHERE id = ?", 3, 3}));

// Removing bob's salt rows makes S3, bob's only seed, the first bad entry. Alice's S1 and S2
// before it still verify, so an entry's check depends on its user's salt.
TEST_F(AuditFixture, ASaltDeletedBehindTheTrailsBackBreaksItsEntries) {
    const auto ids = ids_by_summary();
    run_sql("DELETE FROM audit_salts WHERE user_id = ?", users_.at("bob").id);
    const auto after = get("/admin/audit/verify");
    EXPECT_EQ(after.body.at("ok"), false);
    EXPECT_EQ(after.body.at("first_bad_id"), ids.at(S3));
}

// --- Erasure ---

TEST_F(AuditFixture, ErasedAccountsEntriesLoseThePersonAndStillVerify) {
    const auto alice = users_.at("alice");
    // Erasure answers 204 with no body. The admin's request is itself recorded as an admin_action
    // entry whose summary ends in "/erase".
    const auto erased =
        server_.send("POST", "/api/v1/admin/users/" + alice.id + "/erase", "{}", admin_);
    ASSERT_EQ(erased.status, 204) << erased.text;

    const auto verified = get("/admin/audit/verify");
    const auto listed = get("/admin/audit?limit=200");
    EXPECT_EQ(verified.body.at("ok"), true) << verified.text;
    // The rewritten entries and the erasure's own entry all still verify: checked equals every
    // listed entry.
    EXPECT_EQ(verified.body.at("checked"), listed.body.at("total"));

    const auto exported = get("/admin/audit/export");
    // Neither the list nor the export may contain "alice" anywhere, summaries and details
    // included.
    for (const auto* text : {&listed.text, &exported.text}) {
        EXPECT_EQ(text->find("alice"), std::string::npos) << *text;
    }
    // Only the record of the erasure still names the account's id, which now names nothing.
    for (const auto& item : listed.body.at("items")) {
        // The erasure's own entry names the erased id in its path, so it is the one allowed
        // exception.
        if (item.at("summary").get<std::string>().ends_with("/erase")) continue;
        EXPECT_EQ(item.dump().find(alice.id), std::string::npos) << item.dump();
    }
    // Alice's three entries now read as one unnamed person; bob's and the system's are untouched.
    std::map<std::string, int> by_user;
    for (const auto& item : listed.body.at("items")) {
        // Only the erasure was done by the admin, since the seeds hold no admin entries, so kind
        // plus the admin user picks it out.
        if (item.at("kind") == "admin_action" && item.at("user") == json{{"username", "admin"}})
            continue;  // the erasure itself
        by_user[item.at("user").is_null() ? ""
                                          : item.at("user").at("username").get<std::string>()]++;
    }
    // Three keys mean bob, the system and one pseudonym. Alice's three seeds (S1, S2 and S5) map
    // to a single "erased-" name, not three different ones.
    EXPECT_EQ(by_user.size(), 3u);
    EXPECT_EQ(by_user["bob"], 1);
    EXPECT_EQ(by_user[""], 1);
    const auto pseudonym = std::find_if(by_user.begin(), by_user.end(), [](const auto& entry) {
        return entry.first.starts_with("erased-");
    });
    ASSERT_NE(pseudonym, by_user.end());
    EXPECT_EQ(pseudonym->second, 3);
    // The search finds nothing, so S1's summary no longer holds alice's name.
    EXPECT_EQ(get("/admin/audit?q=Signed%20in%20as%20alice").body.at("total"), 0);

    auto salts =
        database_.connection().prepare("SELECT COUNT(*) FROM audit_salts WHERE user_id = ?");
    salts.bind(1, alice.id);
    ASSERT_TRUE(salts.step());
    // The erased account keeps no salt rows.
    EXPECT_EQ(salts.integer(0), 0);

    // The chain goes on after the erasure.
    trail_.record("login", &users_.at("bob"), "Signed in as bob");
    EXPECT_EQ(get("/admin/audit/verify").body.at("ok"), true);
}

TEST_F(AuditFixture, AnErasureRefusedUnderHoldLeavesTheEntriesNamed) {
    const auto alice = users_.at("alice");
    // Puts alice under legal hold, which the erase request below must respect.
    ASSERT_EQ(server_
                  .send_json("POST", "/api/v1/admin/users/" + alice.id + "/legal-hold",
                             {{"on", true}}, admin_)
                  .status,
              200);
    EXPECT_EQ(
        server_.send("POST", "/api/v1/admin/users/" + alice.id + "/erase", "{}", admin_).status,
        409);
    // After the refused erasure, alice's three seeds are still found by her id.
    EXPECT_EQ(get("/admin/audit?user_id=" + alice.id).body.at("total"), 3);
}

// --- Recorded events ---

struct EventCase {
    std::string name;
    std::string method;
    std::string path;
    json body;
    bool as_admin;
    // An empty kind means the total must stay unchanged. The fields after it are then unused.
    std::string kind;     // "" when nothing may be recorded
    json user;            // of the new entry
    std::string summary;  // contained in the new entry's summary
    // Searched in the whole serialized entry, details included, not only the summary.
    std::string absent;   // never in the new entry
};

std::ostream& operator<<(std::ostream& out, const EventCase& row) {
    return out << row.name;
}

class AuditEventTable : public AuditFixture, public ::testing::WithParamInterface<EventCase> {};

TEST_P(AuditEventTable, RecordsWhatHappenedOnce) {
    const auto& row = GetParam();
    // Read before the request. The GET itself records nothing, as the admin_read row checks.
    const auto before = get("/admin/audit?limit=1").body.at("total").get<std::int64_t>();
    auto path = row.path;
    // Replaces only the first "{alice}". 7 is the length of that token.
    if (const auto at = path.find("{alice}"); at != std::string::npos)
        path.replace(at, 7, users_.at("alice").id);
    // A null body is sent as an empty body. Rows not marked as_admin send no headers at all, so
    // the request is anonymous.
    const auto reply =
        server_.send(row.method, "/api/v1" + path, row.body.is_null() ? "" : row.body.dump(),
                     row.as_admin ? admin_ : httplib::Headers{});
    // Refusals (4xx) are expected in several rows. Only a server error fails this step.
    ASSERT_LT(reply.status, 500) << reply.text;
    const auto after = get("/admin/audit?limit=1");
    if (row.kind.empty()) {
        EXPECT_EQ(after.body.at("total"), before) << after.text;
        return;
    }
    ASSERT_EQ(after.body.at("total"), before + 1) << after.text;
    // items[0] is the newest entry, which is the one just recorded since the total rose by exactly
    // one.
    const auto& entry = after.body.at("items").at(0);
    EXPECT_EQ(entry.at("kind"), row.kind);
    EXPECT_EQ(entry.at("user"), row.user);
    EXPECT_NE(entry.at("summary").get<std::string>().find(row.summary), std::string::npos)
        << entry.dump();
    if (!row.absent.empty()) {
        EXPECT_EQ(entry.dump().find(row.absent), std::string::npos);
    }
    EXPECT_EQ(get("/admin/audit/verify").body.at("ok"), true);
}

// The user objects the list shows for alice's and the admin's entries.
const json kAlice = {{"username", "alice"}};
const json kAdmin = {{"username", "admin"}};

// A wrong password is recorded against alice but without the password tried. An unknown name is
// recorded with a null user and without the name. A malformed body, a refused change (empty
// department name), a read, or an admin route without a token records nothing. A password reset is
// recorded without the new password.
INSTANTIATE_TEST_SUITE_P(
    Table, AuditEventTable,
    ::testing::Values(EventCase{"sign_in",
                                "POST",
                                "/auth/login",
                                {{"username", "alice"}, {"password", kPassword}},
                                false,
                                "login",
                                kAlice,
                                "Signed in as alice",
                                kPassword},
                      EventCase{"wrong_password",
                                "POST",
                                "/auth/login",
                                {{"username", "alice"}, {"password", "not it at all"}},
                                false,
                                "login_failed",
                                kAlice,
                                "wrong_credentials",
                                "not it at all"},
                      EventCase{"unknown_name_is_not_kept",
                                "POST",
                                "/auth/login",
                                {{"username", "Jane Q. Typo"}, {"password", "whatever 123"}},
                                false,
                                "login_failed",
                                nullptr,
                                "unknown username",
                                "Jane"},
                      EventCase{"malformed_sign_in_is_no_attempt",
                                "POST",
                                "/auth/login",
                                {{"username", 1}},
                                false,
                                "",
                                nullptr,
                                "",
                                ""},
                      EventCase{"admin_change",
                                "POST",
                                "/admin/departments",
                                {{"name", "Risk"}},
                                true,
                                "admin_action",
                                kAdmin,
                                "POST /admin/departments",
                                ""},
                      EventCase{"admin_change_refused_is_not_recorded",
                                "POST",
                                "/admin/departments",
                                {{"name", ""}},
                                true,
                                "",
                                nullptr,
                                "",
                                ""},
                      EventCase{"admin_password_reset_keeps_the_password_out",
                                "POST",
                                "/admin/users/{alice}/reset-password",
                                {{"new_password", "brand new secret"}},
                                true,
                                "admin_action",
                                kAdmin,
                                "/reset-password",
                                "brand new secret"},
                      EventCase{"admin_read_is_not_recorded", "GET", "/admin/users", nullptr, true,
                                "", nullptr, "", ""},
                      EventCase{"admin_route_without_token_is_not_recorded",
                                "POST",
                                "/admin/departments",
                                {{"name", "Sneaky"}},
                                false,
                                "",
                                nullptr,
                                "",
                                ""}));

// --- A chat turn ---

struct TurnCase {
    std::string name;
    std::string prompt;
    // Compared in order with the kinds the turn adds.
    std::vector<std::string> kinds;  // recorded by the turn, oldest first
};

std::ostream& operator<<(std::ostream& out, const TurnCase& row) {
    return out << row.name;
}

class AuditTurnTable : public AuditFixture, public ::testing::WithParamInterface<TurnCase> {
  protected:
    // The entries recorded since `total`, oldest first.
    json entries_since(std::int64_t total) {
        const auto now = get("/admin/audit?limit=200").body;
        const auto added = now.at("total").get<std::int64_t>() - total;
        json entries = json::array();
        for (std::int64_t index = added - 1; index >= 0; --index)
            entries.push_back(now.at("items").at(static_cast<size_t>(index)));
        return entries;
    }
};

TEST_P(AuditTurnTable, RecordsTheTurnsStepsAsTheAskersEntries) {
    const auto& row = GetParam();
    // alice signs in and opens a conversation before `before` is read, so those steps' entries are
    // not counted as the turn's.
    const auto token = server_.sign_in("alice", kPassword);
    const auto conversation = server_.send_json("POST", "/api/v1/conversations", json::object(),
                                                TestServer::bearer(token));
    ASSERT_EQ(conversation.status, 201) << conversation.text;
    const auto before = get("/admin/audit?limit=1").body.at("total").get<std::int64_t>();
    const auto stream =
        stream_chat(server_.port(), token,
                    {{"conversation_id", conversation.body.at("id")}, {"content", row.prompt}});
    ASSERT_EQ(stream.status, 200) << stream.text;
    // The stream must reach its end, so that all of the turn's steps are recorded before the
    // entries are read.
    ASSERT_TRUE(stream.ended);
    const auto entries = entries_since(before);
    std::vector<std::string> kinds;
    for (const auto& entry : entries) {
        kinds.push_back(entry.at("kind").get<std::string>());
        EXPECT_EQ(entry.at("user"), json({{"username", "alice"}})) << entry.dump();
        // value() falls back to the conversation's own id. Entries without conversation_id
        // therefore pass, and those with one must name this conversation.
        EXPECT_EQ(entry.at("details").value("conversation_id",
                                            conversation.body.at("id").get<std::string>()),
                  conversation.body.at("id"))
            << entry.dump();
    }
    EXPECT_EQ(kinds, row.kinds);

    // A file the turn made, opened in the viewer, is a document read.
    for (const auto& entry : entries) {
        // Only entries whose details carry a file_id are previewed. The others are skipped.
        const auto file_id = entry.at("details").value("file_id", std::string());
        if (file_id.empty()) continue;
        // Read before the preview, so entries_since counts only what opening the file records.
        const auto total = get("/admin/audit?limit=1").body.at("total").get<std::int64_t>();
        const auto preview =
            server_.send("GET", "/api/v1/preview/files/" + file_id, "", TestServer::bearer(token));
        ASSERT_EQ(preview.status, 200) << preview.text;
        const auto read = entries_since(total);
        // Opening the file must add exactly one entry, a document_read naming that file as
        // document_id.
        ASSERT_EQ(read.size(), 1u) << read.dump();
        EXPECT_EQ(read.at(0).at("kind"), "document_read");
        EXPECT_EQ(read.at(0).at("details").at("document_id"), file_id);
    }
    EXPECT_EQ(get("/admin/audit/verify").body.at("ok"), true);
}

// Every turn starts with chat_request and ends with model_call. A search adds kb_search and a
// tool_call in between, and a file or page adds a tool_call followed by file_create.
INSTANTIATE_TEST_SUITE_P(
    Table, AuditTurnTable,
    ::testing::Values(
        TurnCase{"plain_question", "What is liquidity?", {"chat_request", "model_call"}},
        TurnCase{"knowledge_search",
                 "Search the policy on liquidity",
                 {"chat_request", "kb_search", "tool_call", "model_call"}},
        TurnCase{"file_made",
                 "Export a csv file of the rates",
                 {"chat_request", "tool_call", "file_create", "model_call"}},
        TurnCase{"artifact_made",
                 "Make a page about rates",
                 {"chat_request", "tool_call", "file_create", "model_call"}}));

}  // namespace
}  // namespace veyrak::standin::testing
