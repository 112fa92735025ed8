// Worker threads drain the queue until the pool is destroyed; queued tasks still run before it
// ends.
#include "core/util/worker_pool.hpp"

namespace veyrak::host {

WorkerPool::WorkerPool(std::size_t threads, std::size_t queue_limit) : queue_limit_(queue_limit) {
    threads_.reserve(threads);
    // Each thread starts at once and blocks in run until work arrives or stop is called.
    for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { run(); });
}

WorkerPool::~WorkerPool() {
    stop();
}

void WorkerPool::stop() {
    {
        std::lock_guard lock(mutex_);
        // stopping_ is set under the lock, so a worker about to wait cannot miss it.
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& thread : threads_) thread.join();
    // Clearing threads_ means the destructor's later call to stop joins nothing.
    threads_.clear();
}

bool WorkerPool::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        // A full queue refuses instead of blocking. With queue_limit_ 2 and two tasks waiting, a
        // third post returns false.
        if (stopping_ || queue_.size() >= queue_limit_) return false;
        queue_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::run() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // The wait ends with an empty queue only after stop, so queued tasks still run before
            // the workers exit.
            if (queue_.empty()) return;
            task = std::move(queue_.front());
            queue_.pop_front();
        }
        task();
    }
}

}  // namespace veyrak::host
