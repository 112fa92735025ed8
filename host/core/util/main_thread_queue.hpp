// Work handed to the main thread from any thread. The platform's loop runs it when woken; once the
// loop has ended the queue is closed: what is still queued is dropped without running, and later
// work is refused, so nothing ever runs on another thread or after what it uses is gone.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/util/executor.hpp"

namespace veyrak::host {

class MainThreadQueue final : public Executor,
                              public std::enable_shared_from_this<MainThreadQueue> {
  public:
    // Asks the main loop to call run_pending on the queue soon; called from any thread, once per
    // batch of work. The loop keeps the queue it is given alive until it has run it.
    using Wake = std::function<void(std::shared_ptr<MainThreadQueue>)>;

    // Always shared: a wake the loop has not served yet holds the queue.
    static std::shared_ptr<MainThreadQueue> create(Wake wake);
    ~MainThreadQueue() override;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // False once the queue is closed; the task is then destroyed unrun.
    bool post(std::function<void()> task) override;
    // Main thread: runs the work queued so far; work it posts waits for the next wake.
    void run_pending();
    // Main thread, after the loop has ended: drops what is queued and refuses everything later.
    void close();
    bool closed() const;

  private:
    explicit MainThreadQueue(Wake wake) : wake_(std::move(wake)) {}

    // Destroys dropped work outside the lock: destroying a call's answer may post once more.
    static void drop(std::deque<std::function<void()>> tasks);

    Wake wake_;
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    bool wake_pending_ = false;
    bool closed_ = false;
};

}  // namespace veyrak::host
