// Every call settles exactly once: refusals, unknown names, argument errors, throwing services,
// a full worker queue and a handler that forgets to answer.
#include "core/bridge/dispatcher.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/bridge/arguments.hpp"
#include "core/util/worker_pool.hpp"
#include "support/run_command.hpp"

namespace {

using namespace veyrak::host;
using veyrak::host::testing::run_command;

// One command for each way a call can end: a value, an argument error, a std::exception, a throw
// of a non-exception, an async handler that never settles, and a registered command the caller may
// not use.
CommandRegistry sample_commands() {
    CommandRegistry commands;
    commands.add("diag_mode", [](const Call& call) { return Outcome::value(call.label); });
    commands.add("store_get", [](const Call& call) {
        return Outcome::value(required_string(call.args, "key"));
    });
    commands.add("store_set",
                 [](const Call&) -> Outcome { throw std::runtime_error("disk full"); });
    commands.add("store_has", [](const Call&) -> Outcome { throw 42; });
    // The handler drops its Completion without settling, so the row below expects destroying an
    // unsettled Completion to settle the call with "the host dropped the call".
    commands.add_async("dialog_save", [](const Call&, Completion) {});
    commands.add("not_in_the_grant", [](const Call&) { return Outcome::null(); });
    return commands;
}

struct DispatchCase {
    std::string label;
    std::string command;
    Json args;
    bool ok;
    // Checked only for rows that fail; passing rows fill it with kAny.
    FailureKind kind;  // when not ok
    std::string text;  // the result or the refusal text
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, SettlesWithTheExpectedOutcome) {
    const auto& row = GetParam();
    const auto outcome = run_command(sample_commands(), row.label, row.command, row.args);
    ASSERT_EQ(outcome.ok(), row.ok);
    if (row.ok) {
        EXPECT_EQ(outcome.json(), row.text);
    } else {
        EXPECT_EQ(outcome.error().kind, row.kind);
        EXPECT_EQ(outcome.error().message, row.text);
    }
}

const auto kAny = FailureKind::failed;

// Permission is checked before lookup: "other" is refused even for an unknown name, while "main"
// gets unknown_command. A registered command outside the grant is refused too. Errors from
// required_string become bad_arguments, a std::exception passes its message, and any other thrown
// value gets a generic text.
INSTANTIATE_TEST_SUITE_P(
    Table, Dispatch,
    ::testing::Values(
        DispatchCase{"main", "diag_mode", Json::object(), true, kAny, "main"},
        DispatchCase{"viewer-7", "store_get", {{"key", "k"}}, true, kAny, "k"},
        DispatchCase{"other", "diag_mode", Json::object(), false, FailureKind::not_allowed,
                     "command not allowed: diag_mode"},
        DispatchCase{"other", "no_such", Json::object(), false, FailureKind::not_allowed,
                     "command not allowed: no_such"},
        DispatchCase{"main", "no_such", Json::object(), false, FailureKind::unknown_command,
                     "unknown command: no_such"},
        DispatchCase{"main", "not_in_the_grant", Json::object(), false, FailureKind::not_allowed,
                     "command not allowed: not_in_the_grant"},
        DispatchCase{"main", "store_get", Json::object(), false, FailureKind::bad_arguments,
                     "missing argument `key`"},
        DispatchCase{"main",
                     "store_get",
                     {{"key", 5}},
                     false,
                     FailureKind::bad_arguments,
                     "argument `key` must be text"},
        DispatchCase{"main", "store_set", Json::object(), false, FailureKind::failed, "disk full"},
        DispatchCase{"main", "store_has", Json::object(), false, FailureKind::failed,
                     "the host command failed"},
        DispatchCase{"main", "dialog_save", Json::object(), false, FailureKind::failed,
                     "the host dropped the call"}));

// Eight threads each hold a copy of done and settle at the same time; the callback must run once,
// so the copies share one settled state. The inner block destroys the last copy before the check,
// which proves that destruction after a settle adds no second call.
TEST(Completion, SettlesOnlyOnceAcrossCopiesAndThreads) {
    std::atomic<int> settles = 0;
    {
        const Completion done([&](Outcome) { ++settles; });
        std::vector<std::thread> racers;
        for (int i = 0; i < 8; ++i) {
            racers.emplace_back([done] { done.settle(Outcome::null()); });
        }
        for (auto& racer : racers) racer.join();
    }
    EXPECT_EQ(settles.load(), 1);
}

// Its post always refuses, as a full worker queue would.
class FullExecutor final : public Executor {
  public:
    bool post(std::function<void()>) override { return false; }
};

TEST(Dispatcher, RefusesWhenTheWorkerQueueIsFull) {
    const auto commands = sample_commands();
    FullExecutor full;
    int settles = 0;
    std::string message;
    Dispatcher(commands, full)
        .dispatch(Call{"diag_mode", "main", Json::object(), {}}, Completion([&](Outcome outcome) {
                      ++settles;
                      message = outcome.error().message;
                  }));
    // A refused post must settle the call itself, once, with "the host is busy".
    EXPECT_EQ(settles, 1);
    EXPECT_EQ(message, "the host is busy");
}

TEST(Dispatcher, RunsCallsOnTheWorkerPool) {
    const auto commands = sample_commands();
    std::atomic<int> answered = 0;
    {
        // The pool is declared before the dispatcher so it outlives it. Leaving the block destroys
        // the pool, and every queued call must have run by then for all 50 to count.
        WorkerPool pool(2, 64);
        const Dispatcher dispatcher(commands, pool);
        for (int i = 0; i < 50; ++i) {
            dispatcher.dispatch(Call{"diag_mode", "main", Json::object(), {}},
                                Completion([&](Outcome outcome) {
                                    if (outcome.ok() && outcome.json() == "main") ++answered;
                                }));
        }
    }
    EXPECT_EQ(answered.load(), 50);
}

TEST(WorkerPool, StopRunsWhatIsQueuedThenRefusesNewWork) {
    std::atomic<int> ran = 0;
    WorkerPool pool(1, 64);
    std::mutex gate;
    // Held by this thread so the first task blocks on the gate.
    std::unique_lock hold(gate);
    // The first task blocks the only thread, so the rest are still queued when stop begins.
    ASSERT_TRUE(pool.post([&] {
        const std::lock_guard wait(gate);
        ++ran;
    }));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(pool.post([&] { ++ran; }));
    // stop runs on its own thread because it waits for the queue to drain, and that cannot happen
    // until this thread releases the gate.
    std::thread stopper([&] { pool.stop(); });
    hold.unlock();
    stopper.join();
    EXPECT_EQ(ran.load(), 11);
    EXPECT_FALSE(pool.post([&] { ++ran; }));
    // A second stop is harmless and runs nothing more.
    pool.stop();
    EXPECT_EQ(ran.load(), 11);
}

}  // namespace
