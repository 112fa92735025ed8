// The shared state behind Completion: an atomic flag decides which settle wins.
#include "core/bridge/completion.hpp"

#include <atomic>

namespace veyrak::host {

// Runs when the last Completion copy is gone. If nobody settled, it delivers a failure itself.
struct Completion::State {
    explicit State(Settle callback) : settle(std::move(callback)) {}
    ~State() {
        // The exchange makes this and settle() agree: whichever sets the flag first delivers, and
        // the other does nothing.
        if (!done.exchange(true)) {
            settle(Outcome::failure(FailureKind::failed, "the host dropped the call"));
        }
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    Settle settle;
    std::atomic<bool> done = false;
};

Completion::Completion(Settle settle) : state_(std::make_shared<State>(std::move(settle))) {}

bool Completion::settle(Outcome outcome) const {
    // exchange returns the previous value, so a second caller sees true and returns false without
    // running the callback.
    if (state_->done.exchange(true)) return false;
    state_->settle(std::move(outcome));
    return true;
}

bool Completion::settled() const {
    return state_->done.load();
}

}  // namespace veyrak::host
