// The life of bridge calls between the transport and the services: calls run on the workers, their
// answers are encoded there, and only the hand-over to the page runs on the main thread. Shutting
// down ends both in an order that leaves no call reaching a service that is gone.
#pragma once

#include <functional>
#include <memory>

#include "core/bridge/call.hpp"
#include "core/bridge/command_registry.hpp"
#include "core/bridge/dispatcher.hpp"
#include "core/bridge/wire.hpp"
#include "core/util/main_thread_queue.hpp"
#include "core/util/worker_pool.hpp"

namespace veyrak::host {

class BridgeRuntime {
  public:
    // Main thread. Receives the encoded answer; it owns whatever the transport needs to finish the
    // request, and is destroyed on the main thread whether it ran or not.
    using HandOver = std::function<void(WireResponse)>;

    BridgeRuntime(const CommandRegistry& commands, WorkerPool& workers,
                  std::shared_ptr<MainThreadQueue> main_thread);
    // Shuts down if the owner did not.
    ~BridgeRuntime();
    BridgeRuntime(const BridgeRuntime&) = delete;
    BridgeRuntime& operator=(const BridgeRuntime&) = delete;

    // Main thread. The hand-over runs exactly once, later, unless the host shuts down first.
    void call(Call call, HandOver hand_over) const;

    // Main thread, once the loop has ended and before the services go: the calls already taken
    // finish on the workers, then their answers and every other piece of main-thread work are
    // dropped unrun, and nothing is accepted afterwards. Safe to call more than once.
    void shut_down();

  private:
    WorkerPool& workers_;
    std::shared_ptr<MainThreadQueue> main_thread_;
    Dispatcher dispatcher_;
};

}  // namespace veyrak::host
