// Routes a bridge call to its command after the grant allows it, on the worker pool. The one place
// where a service's exception is turned into a refusal, so every call settles exactly once.
#pragma once

#include "core/bridge/call.hpp"
#include "core/bridge/command_registry.hpp"
#include "core/bridge/completion.hpp"
#include "core/util/executor.hpp"

namespace veyrak::host {

class Dispatcher {
  public:
    Dispatcher(const CommandRegistry& commands, Executor& workers);

    void dispatch(Call call, Completion done) const;

  private:
    const CommandRegistry& commands_;
    Executor& workers_;
};

}  // namespace veyrak::host
