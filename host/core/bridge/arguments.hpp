// Reading a call's named arguments; a missing or mistyped one is the bridge's argument error.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/bridge/outcome.hpp"

namespace veyrak::host {

// Thrown by the readers below; the dispatcher turns it into the bridge's argument refusal.
class ArgumentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

const Json& required_argument(const Json& args, std::string_view name);
std::string required_string(const Json& args, std::string_view name);
bool optional_bool(const Json& args, std::string_view name, bool fallback);

}  // namespace veyrak::host
