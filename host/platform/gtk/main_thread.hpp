// Posting work to the GTK main loop from any thread: always queued, never run in the caller, and
// dropped once the loop has ended.
#pragma once

#include <memory>

#include "core/util/main_thread_queue.hpp"

namespace veyrak::host::gtk {

class MainThread final : public Executor {
  public:
    MainThread();

    bool post(std::function<void()> task) override { return queue_->post(std::move(task)); }
    // After the loop has ended: what is queued is dropped and later work refused.
    void close() { queue_->close(); }
    const std::shared_ptr<MainThreadQueue>& queue() const { return queue_; }

  private:
    std::shared_ptr<MainThreadQueue> queue_;
};

}  // namespace veyrak::host::gtk
