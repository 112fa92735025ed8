// Lockout under pressure: parallel guesses, names without an account, wrong current passwords, and
// the order in which attempts in flight settle.
#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

#include "endpoint_table.hpp"
#include "store/migrations.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

json login_body(const std::string& username, const std::string& password) {
    return {{"username", username}, {"password", password}};
}

class Lockout : public EndpointTable {
  protected:
    // Sets the attempt limit through the test settings route, with a 10-minute lock. An ASSERT
    // inside a void helper returns only from the helper, so the caller goes on after recording the
    // failure.
    void lock_after(int attempts) {
        ASSERT_EQ(
            server
                .send_json("PATCH", "/api/v1/_test/settings",
                           {{"auth_lockout_attempts", attempts}, {"auth_lockout_minutes", 10}})
                .status,
            200);
    }

    // The default password is "wrong", so a bare guess(name) is always a failed attempt.
    Reply guess(const std::string& username, const std::string& password = "wrong") {
        return server.send_json("POST", "/api/v1/auth/login", login_body(username, password));
    }
};

// Each thread opens its own client so the 50 guesses really race on the server. The 30-second read
// timeout leaves room for attempts the server settles one after another. A missing answer is
// stored as status 0, and the expected map has no 0 key, so any dropped request fails the count.
TEST_F(Lockout, ParallelGuessesLockAfterExactlyTheLimit) {
    lock_after(5);
    constexpr int kGuesses = 50;
    std::vector<int> statuses(kGuesses);
    std::vector<std::thread> guessers;
    for (int index = 0; index < kGuesses; ++index) {
        guessers.emplace_back([&, index] {
            httplib::Client client("127.0.0.1", server.port());
            client.set_read_timeout(30, 0);
            const auto answer = client.Post(
                "/api/v1/auth/login", login_body("member", "wrong").dump(), "application/json");
            statuses[index] = answer ? answer->status : 0;
        });
    }
    for (auto& guesser : guessers) guesser.join();
    // With a limit of 5 the tally must come out exactly as 4 answers of 401 and 46 answers of 423,
    // however the threads interleave.
    std::map<int, int> counted;
    for (const int status : statuses) ++counted[status];
    // Four plain refusals, the fifth guess sets the lock, and every later one meets it.
    EXPECT_EQ(counted, (std::map<int, int>{{401, 4}, {423, kGuesses - 4}}));
    // The right password is still refused with 423 while the lock holds.
    EXPECT_EQ(guess("member", kMemberPassword).status, 423);
}

// Each sequence's full answers, status plus body text, must match the real account's word for
// word, including the locked_until text on the third guess. "ghost", "GHOST" and "Ghost" count as
// one name, so the case-changed guesses add to its count rather than starting a fresh one.
TEST_F(Lockout, NamesWithoutAnAccountAnswerExactlyAsAccountsDo) {
    lock_after(3);
    // The same sequence of guesses against a real account and against names nobody has; letter
    // case does not make an unknown name new.
    const std::vector<std::vector<std::string>> names = {
        {"member", "member", "member", "member"},
        {"nobody", "nobody", "nobody", "nobody"},
        {"ghost", "GHOST", "Ghost", "ghost"},
    };
    std::vector<std::vector<std::string>> answers;
    for (const auto& sequence : names) {
        auto& texts = answers.emplace_back();
        for (const auto& name : sequence) {
            const auto reply = guess(name);
            texts.push_back(std::to_string(reply.status) + " " + reply.text);
        }
    }
    ASSERT_EQ(answers[0].size(), 4u);
    EXPECT_TRUE(answers[0][0].starts_with("401 "));
    EXPECT_TRUE(answers[0][2].starts_with("423 "));
    EXPECT_NE(answers[0][2].find("locked_until"), std::string::npos);
    EXPECT_EQ(answers[1], answers[0]);
    EXPECT_EQ(answers[2], answers[0]);

    // Moving the test clock past the 10-minute lock (600,000 ms) lifts it, so the next guess for
    // "nobody" is an ordinary 401 again rather than 423.
    server.advance_clock(10 * 60'000);
    EXPECT_EQ(guess("nobody").status, 401);
}

// Wrong current passwords share the login counter. With a limit of 3, the change attempt gives
// 400, the login gives 401, and the second change sets the lock and answers 423, with locked_until
// equal to now plus 600,000 ms. The session token stays usable throughout.
TEST_F(Lockout, WrongCurrentPasswordsCountAndLockWithoutSigningOut) {
    lock_after(3);
    const auto token = server.sign_in("member", kMemberPassword);
    const auto change = [&](const std::string& old_password) {
        return server.send_json(
            "POST", "/api/v1/auth/change-password",
            {{"old_password", old_password}, {"new_password", "a long new password"}},
            TestServer::bearer(token));
    };
    EXPECT_EQ(change("wrong").status, 400);
    EXPECT_EQ(guess("member").status, 401);
    const auto locked = change("wrong");
    EXPECT_EQ(locked.status, 423) << locked.text;
    EXPECT_EQ(locked.body.value("locked_until", ""), format_timestamp(server.now() + 10 * 60'000));
    // Locked now: even the right current password waits, and the session stays valid.
    EXPECT_EQ(change(kMemberPassword).status, 423);
    EXPECT_EQ(server.send("GET", "/api/v1/auth/me", "", TestServer::bearer(token)).status, 200);
    EXPECT_EQ(guess("member", kMemberPassword).status, 423);
}

// Attempts reserved one after another, then settled in another order, as parallel requests do.
struct SettlingCase {
    std::string name;
    int reservations;   // with a limit of 3
    int succeeding;     // which reservation (1-based) turns out to hold the right password
    bool stays_locked;  // after it settles
};

// Prints only the row name, so a failing case is shown by its label.
std::ostream& operator<<(std::ostream& out, const SettlingCase& row) {
    return out << row.name;
}

// Members are initialised in declaration order: the folder, then the database in it, then the
// migrations, then the repository and one user. schema_version exists so the migrations run before
// the repository is built. The policy is 3 attempts with a 10-minute lock.
class SettlingAttempts : public ::testing::TestWithParam<SettlingCase> {
  protected:
    TemporaryFolder folder;
    Database database{folder.path() / "db"};
    int schema_version = apply_migrations(database, migration_files());
    UsersRepository users{database};
    std::string user_id = users.create({"member", "member", "hash", false}, 1000).id;
    LockoutPolicy policy{3, 10};
};

// All reservations are taken at one instant, then one is settled as a success. With 3 reservations
// the third sets the lock. If the third succeeds, the lock it set is lifted. If the first
// succeeds, the lock stays. With 5 reservations, the fourth and fifth are refused, and a success
// by the second still leaves the lock in place.
TEST_P(SettlingAttempts, ARightPasswordNeverLiftsALockSetMeanwhile) {
    const auto& row = GetParam();
    constexpr Milliseconds kNow = 5000;
    std::vector<AttemptReservation> reserved;
    for (int index = 0; index < row.reservations; ++index) {
        reserved.push_back(users.reserve_attempt(user_id, kNow, policy));
    }
    // succeeding is 1-based, hence the minus one. ASSERT_TRUE then checks that the chosen
    // reservation was actually granted.
    const auto& mine = reserved[static_cast<size_t>(row.succeeding - 1)];
    ASSERT_TRUE(mine.granted);
    const auto lock = users.settle_success(user_id, mine, kNow);
    EXPECT_EQ(lock.has_value(), row.stays_locked);
    // Whether the account is still locked shows in the next reservation.
    EXPECT_EQ(users.reserve_attempt(user_id, kNow, policy).granted, !row.stays_locked);
}

INSTANTIATE_TEST_SUITE_P(Table, SettlingAttempts,
                         ::testing::Values(SettlingCase{"only_attempt", 1, 1, false},
                                           SettlingCase{"below_the_limit", 2, 1, false},
                                           SettlingCase{"the_one_that_set_the_lock", 3, 3, false},
                                           SettlingCase{"earlier_than_the_lock", 3, 1, true},
                                           SettlingCase{"earlier_with_refused_later", 5, 2, true}),
                         [](const auto& info) { return info.param.name; });

// The third reservation sets the lock. Giving it back takes it out of the count, so the next
// reservation is granted as count 3 and sets the lock again, and the one after that is refused.
TEST_F(SettlingAttempts, AnAttemptGivenBackIsNotCounted) {
    constexpr Milliseconds kNow = 5000;
    users.reserve_attempt(user_id, kNow, policy);
    users.reserve_attempt(user_id, kNow, policy);
    const auto third = users.reserve_attempt(user_id, kNow, policy);
    ASSERT_TRUE(third.set_lock);
    users.give_back(user_id, third);
    const auto again = users.reserve_attempt(user_id, kNow, policy);
    EXPECT_TRUE(again.granted);
    EXPECT_EQ(again.count, 3);
    EXPECT_TRUE(again.set_lock);
    EXPECT_FALSE(users.reserve_attempt(user_id, kNow, policy).granted);
}

}  // namespace
}  // namespace veyrak::standin::testing
