// Shutdown with work still under way: a file drop on a window that closes before its pending leave
// settles, and a bridge call on a worker, a save dialog and a window closing while the host shuts
// down. Run under AddressSanitizer, so anything that reaches a freed object fails here.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

#include "core/bridge/bridge_runtime.hpp"
#include "core/services/event_service.hpp"
#include "core/services/file_service.hpp"
#include "support/loop_platform.hpp"

namespace {

using namespace veyrak::host;
using veyrak::host::testing::LoopPlatform;
using veyrak::host::testing::TestLoop;

// Keeps every dialog open until the test answers it.
class HeldDialogs final : public Dialogs {
  public:
    void choose_save_path(const std::string&, const std::string&, SaveAnswer answer) override {
        open.push_back(std::move(answer));
    }
    std::vector<SaveAnswer> open;
};

// What became of each call's hand-over: whether it ran, and the thread that destroyed it.
class HandOvers {
  public:
    BridgeRuntime::HandOver make(std::string name) {
        const auto marker = std::shared_ptr<int>(new int(0), [this, name](int* value) {
            const std::lock_guard lock(mutex_);
            destroyed_on_[name] = std::this_thread::get_id();
            delete value;
        });
        return [this, marker, name](WireResponse response) {
            const std::lock_guard lock(mutex_);
            statuses_[name] = response.status;
        };
    }
    bool ran(const std::string& name) {
        const std::lock_guard lock(mutex_);
        return statuses_.contains(name);
    }
    std::optional<std::thread::id> destroyed_on(const std::string& name) {
        const std::lock_guard lock(mutex_);
        const auto found = destroyed_on_.find(name);
        return found == destroyed_on_.end() ? std::nullopt : std::optional(found->second);
    }

  private:
    std::mutex mutex_;
    std::map<std::string, int> statuses_;
    std::map<std::string, std::thread::id> destroyed_on_;
};

TEST(Shutdown, WorkUnderWayReachesNothingThatIsGone) {
    const auto main_thread = std::this_thread::get_id();
    HandOvers hand_overs;
    auto loop = std::make_unique<TestLoop>();
    auto workers = std::make_unique<WorkerPool>(2, 64);
    auto platform = std::make_unique<LoopPlatform>(*loop, *workers);
    auto grant = std::make_unique<SaveGrant>();
    auto dialogs = std::make_unique<HeldDialogs>();
    auto commands = std::make_unique<CommandRegistry>();
    std::promise<void> release_worker;
    std::shared_future<void> worker_released = release_worker.get_future().share();
    std::atomic<bool> long_call_started = false;
    // A call that keeps a worker busy until the test lets it go.
    commands->add("diag_report", [&long_call_started, worker_released](const Call&) {
        long_call_started = true;
        worker_released.wait();
        return Outcome::null();
    });
    register_dialog_commands(*commands, *dialogs, *grant);
    register_window_commands(*commands, *platform, *platform);
    register_event_commands(*commands, *platform);
    auto runtime = std::make_unique<BridgeRuntime>(*commands, *workers, loop->queue);

    auto& main_window = platform->open("main");
    auto& viewer = platform->open("viewer-1");
    const auto call_from = [&](Window& window, std::string command, Json args) {
        runtime->call(Call{command, window.label(), std::move(args), {}, window.id()},
                      hand_overs.make(command + " " + window.label()));
    };
    call_from(viewer, "event_listen", {{"event", "drag-drop"}});
    ASSERT_TRUE(loop->run_until([&] { return hand_overs.ran("event_listen viewer-1"); }));

    // A file drag enters the viewer and leaves it; the leave settles later from the main queue,
    // but the window closes first.
    auto& drops = viewer.drops();
    ASSERT_TRUE(drops.apply(drops.controller().motion({10, 20})));
    drops.apply(drops.controller().data_received("file:///tmp/a.txt\r\n"));
    drops.apply(drops.controller().leave());
    ASSERT_TRUE(platform->close("viewer-1"));
    loop->run_until([] { return false; }, std::chrono::milliseconds(50));
    // Only the enter reached the page: the leave settled after the window had gone.
    EXPECT_EQ(*platform->events,
              std::vector<std::string>{R"(viewer-1 drag-drop {"paths":["/tmp/a.txt"],)"
                                       R"("position":{"x":10.0,"y":20.0},"type":"enter"})"});

    // Under way when the loop ends: a long call, a save dialog and a window closing.
    call_from(main_window, "diag_report", {{"report", 1}});
    call_from(main_window, "dialog_save", {{"default_name", "a.txt"}});
    ASSERT_TRUE(loop->run_until([&] { return long_call_started && dialogs->open.size() == 1; }));
    // Read on the free worker, its window work then waits in the main queue the loop no longer
    // serves.
    call_from(main_window, "window_close", Json::object());

    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release_worker.set_value();
    });
    runtime->shut_down();
    releaser.join();

    // The dialog answers after the loop has ended, as a late native response would.
    dialogs->open.front()(std::string("/tmp/late.txt"));
    EXPECT_FALSE(loop->queue->post([] {}));

    // Teardown in the program's order: services, commands, then the application with its windows.
    platform->closed.erase(platform->closed.begin());  // the viewer, closed before the shutdown
    const auto closed_windows = platform->closed;
    dialogs.reset();
    grant.reset();
    commands.reset();
    platform.reset();
    // Anything still reachable would run now and touch what was just freed.
    loop->run_until([] { return false; }, std::chrono::milliseconds(50));
    runtime.reset();
    workers.reset();

    EXPECT_TRUE(closed_windows.empty()) << "a window was closed after the loop ended";
    for (const auto* name : {"diag_report main", "dialog_save main", "window_close main"}) {
        EXPECT_FALSE(hand_overs.ran(name)) << name;
        EXPECT_EQ(hand_overs.destroyed_on(name), main_thread) << name;
    }
}

}  // namespace
