// Work posted to the main thread runs there and nowhere else, in order, and once the loop has ended
// nothing runs at all: queued work is dropped and later work refused.
#include "core/util/main_thread_queue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "support/test_loop.hpp"

namespace {

using namespace veyrak::host;
using veyrak::host::testing::TestLoop;

TEST(MainThreadQueue, WorkPostedFromOtherThreadsRunsOnlyOnTheMainThreadInOrder) {
    TestLoop loop;
    const auto main_thread = std::this_thread::get_id();
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<int> off_main = 0;
    std::vector<std::thread> posters;
    for (int poster = 0; poster < 4; ++poster) {
        posters.emplace_back([&, poster] {
            for (int i = 0; i < 100; ++i) {
                ASSERT_TRUE(loop.queue->post([&, poster, i] {
                    if (std::this_thread::get_id() != main_thread) ++off_main;
                    const std::lock_guard lock(mutex);
                    order.push_back(poster * 1000 + i);
                }));
            }
        });
    }
    for (auto& poster : posters) poster.join();
    // Nothing ran while only the posters were busy: the loop has not been served yet.
    EXPECT_TRUE(order.empty());
    ASSERT_TRUE(loop.run_until([&] {
        const std::lock_guard lock(mutex);
        return order.size() == 400;
    }));
    EXPECT_EQ(off_main.load(), 0);
    for (int poster = 0; poster < 4; ++poster) {
        std::vector<int> mine;
        for (const int entry : order) {
            if (entry / 1000 == poster) mine.push_back(entry % 1000);
        }
        ASSERT_EQ(mine.size(), 100u);
        EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end())) << "poster " << poster;
    }
}

// With no loop serving it (the loop has ended), posting from a worker must not run the work there.
TEST(MainThreadQueue, PostingWhileNoLoopRunsNeverRunsTheWorkInTheCaller) {
    TestLoop loop;
    std::atomic<int> ran = 0;
    std::thread worker([&] { EXPECT_TRUE(loop.queue->post([&] { ++ran; })); });
    worker.join();
    EXPECT_EQ(ran.load(), 0);
    loop.queue->close();
    EXPECT_EQ(ran.load(), 0);
}

TEST(MainThreadQueue, ClosingDropsQueuedWorkOnTheClosingThreadAndRefusesLaterWork) {
    TestLoop loop;
    std::atomic<int> ran = 0;
    auto destroyed = std::make_shared<std::vector<std::thread::id>>();
    // A task whose captured state records the thread that destroys it.
    const auto witness = [&ran, destroyed] {
        auto marker = std::shared_ptr<int>(new int(0), [destroyed](int* value) {
            destroyed->push_back(std::this_thread::get_id());
            delete value;
        });
        return [&ran, marker] { ++ran; };
    };
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(loop.queue->post(witness()));
    });
    worker.join();

    loop.queue->close();
    EXPECT_EQ(ran.load(), 0);
    ASSERT_EQ(destroyed->size(), 3u);
    for (const auto& thread : *destroyed) EXPECT_EQ(thread, std::this_thread::get_id());

    EXPECT_FALSE(loop.queue->post(witness()));
    loop.queue->run_pending();
    EXPECT_EQ(ran.load(), 0);
    EXPECT_TRUE(loop.queue->closed());
}

// Dropping a call's answer settles the call as dropped, which posts once more: that post is
// refused instead of deadlocking or running.
TEST(MainThreadQueue, WorkThatPostsWhileBeingDroppedIsRefused) {
    TestLoop loop;
    std::atomic<int> ran = 0;
    std::atomic<int> refused = 0;
    auto queue = loop.queue;
    auto on_drop = std::shared_ptr<int>(new int(0), [queue, &ran, &refused](int* value) {
        if (!queue->post([&ran] { ++ran; })) ++refused;
        delete value;
    });
    ASSERT_TRUE(loop.queue->post([on_drop, &ran] { ++ran; }));
    on_drop.reset();
    loop.queue->close();
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(refused.load(), 1);
}

TEST(MainThreadQueue, WorkPostedWhileRunningWaitsForTheNextWake) {
    TestLoop loop;
    std::vector<int> order;
    ASSERT_TRUE(loop.queue->post([&] {
        order.push_back(1);
        loop.queue->post([&] { order.push_back(3); });
        order.push_back(2);
    }));
    ASSERT_TRUE(loop.run_until([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
