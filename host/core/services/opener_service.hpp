// The bridge command of the opener: an address the allow-list accepts goes to the system's default
// handler; anything else is refused before the platform sees it.
#pragma once

#include <functional>
#include <string>

#include "core/bridge/command_registry.hpp"
#include "core/services/result.hpp"

namespace veyrak::host {

class Opener {
  public:
    using Answer = std::function<void(Check)>;
    virtual ~Opener() = default;
    // Only ever called with an address check_openable_address accepted.
    virtual void open(const std::string& address, Answer answer) = 0;
};

void register_opener_commands(CommandRegistry& commands, Opener& opener);

}  // namespace veyrak::host
