// One wake per batch keeps the loop's own queue short however many answers arrive at once.
#include "core/util/main_thread_queue.hpp"

#include <utility>

namespace veyrak::host {

std::shared_ptr<MainThreadQueue> MainThreadQueue::create(Wake wake) {
    return std::shared_ptr<MainThreadQueue>(new MainThreadQueue(std::move(wake)));
}

MainThreadQueue::~MainThreadQueue() {
    close();
}

bool MainThreadQueue::post(std::function<void()> task) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return false;
        tasks_.push_back(std::move(task));
        wake = !std::exchange(wake_pending_, true);
    }
    if (wake) wake_(shared_from_this());
    return true;
}

void MainThreadQueue::run_pending() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        if (closed_) return;
        wake_pending_ = false;
        batch.swap(tasks_);
    }
    while (!batch.empty()) {
        if (closed()) {
            drop(std::move(batch));
            return;
        }
        auto task = std::move(batch.front());
        batch.pop_front();
        task();
    }
}

void MainThreadQueue::close() {
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        dropped.swap(tasks_);
    }
    drop(std::move(dropped));
}

bool MainThreadQueue::closed() const {
    std::lock_guard lock(mutex_);
    return closed_;
}

void MainThreadQueue::drop(std::deque<std::function<void()>> tasks) {
    // Each task is destroyed here, with no lock held; anything it posts is refused.
    tasks.clear();
}

}  // namespace veyrak::host
