// A fixed set of threads with a bounded queue; bridge calls run here so the main thread never
// waits.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/util/executor.hpp"

namespace veyrak::host {

class WorkerPool final : public Executor {
  public:
    WorkerPool(std::size_t threads, std::size_t queue_limit);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    bool post(std::function<void()> task) override;

    // Runs what is queued, then ends the threads; later posts are refused. Owners call it before
    // anything the tasks use goes away. Safe to call more than once.
    void stop();

  private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> queue_;
    std::size_t queue_limit_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace veyrak::host
