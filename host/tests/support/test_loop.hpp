// A main loop for tests: the thread that calls run_until plays the main thread, and work posted to
// the queue from any thread waits for it, as it waits for the GTK loop in the host.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/util/main_thread_queue.hpp"

namespace veyrak::host::testing {

class TestLoop {
  public:
    TestLoop()
        : queue(MainThreadQueue::create([this](std::shared_ptr<MainThreadQueue> woken) {
              {
                  const std::lock_guard lock(mutex_);
                  wakes_.push_back(std::move(woken));
              }
              wake_.notify_all();
          })) {}

    // Serves wakes until done() holds; false when the time runs out first.
    bool run_until(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            std::vector<std::shared_ptr<MainThreadQueue>> woken;
            {
                std::unique_lock lock(mutex_);
                wake_.wait_for(lock, std::chrono::milliseconds(5), [&] { return !wakes_.empty(); });
                woken.swap(wakes_);
            }
            for (const auto& queued : woken) queued->run_pending();
            if (std::chrono::steady_clock::now() > deadline) return done();
        }
        return true;
    }

    std::shared_ptr<MainThreadQueue> queue;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<MainThreadQueue>> wakes_;
};

}  // namespace veyrak::host::testing
