// The answer is encoded on the thread that settles the call (a worker, or the main thread for
// answers that come from a dialog), and its bytes move through to the hand-over without a copy.
#include "core/bridge/bridge_runtime.hpp"

namespace veyrak::host {

BridgeRuntime::BridgeRuntime(const CommandRegistry& commands, WorkerPool& workers,
                             std::shared_ptr<MainThreadQueue> main_thread)
    : workers_(workers), main_thread_(std::move(main_thread)), dispatcher_(commands, workers) {}

BridgeRuntime::~BridgeRuntime() {
    shut_down();
}

void BridgeRuntime::call(Call call, HandOver hand_over) const {
    Completion done(
        [main_thread = main_thread_, hand_over = std::move(hand_over)](Outcome outcome) mutable {
            auto response = encode_outcome(std::move(outcome));
            // Refused only after shut_down, when the hand-over is dropped with the task.
            main_thread->post(
                [hand_over = std::move(hand_over), response = std::move(response)]() mutable {
                    hand_over(std::move(response));
                });
        });
    dispatcher_.dispatch(std::move(call), std::move(done));
}

void BridgeRuntime::shut_down() {
    workers_.stop();
    main_thread_->close();
}

}  // namespace veyrak::host
