// Runs one bridge call through the real dispatcher on the calling thread and returns its outcome.
#pragma once

#include <optional>
#include <string>

#include "core/bridge/dispatcher.hpp"

namespace veyrak::host::testing {

class InlineExecutor final : public Executor {
  public:
    bool post(std::function<void()> task) override {
        task();
        return true;
    }
};

inline Outcome run_command(const CommandRegistry& commands, std::string label, std::string command,
                           Json args = Json::object(), Bytes bytes = {}) {
    InlineExecutor inline_executor;
    std::optional<Outcome> result;
    Dispatcher(commands, inline_executor)
        .dispatch(Call{std::move(command), std::move(label), std::move(args), std::move(bytes)},
                  Completion([&](Outcome outcome) { result = std::move(outcome); }));
    return result.value();
}

}  // namespace veyrak::host::testing
