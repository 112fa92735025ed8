// Settles a bridge call exactly once. Copies share one state; a call nobody settled is refused when
// the last copy goes, so the page's promise never hangs.
#pragma once

#include <functional>
#include <memory>

#include "core/bridge/outcome.hpp"

namespace veyrak::host {

class Completion {
  public:
    using Settle = std::function<void(Outcome)>;

    explicit Completion(Settle settle);

    // Delivers the outcome; every call after the first is ignored. Returns whether this one
    // counted.
    bool settle(Outcome outcome) const;
    bool settled() const;

  private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace veyrak::host
