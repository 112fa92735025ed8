// Somewhere to run a piece of work later: the worker pool, or the platform's main thread.
#pragma once

#include <functional>

namespace veyrak::host {

class Executor {
  public:
    virtual ~Executor() = default;
    // Queues the task; false when it cannot be taken (the queue is full or shutting down).
    virtual bool post(std::function<void()> task) = 0;
};

}  // namespace veyrak::host
