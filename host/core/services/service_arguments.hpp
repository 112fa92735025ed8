// What the native services share at the bridge: the handle argument and their refusals as failures.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/bridge/outcome.hpp"
#include "core/services/resource_table.hpp"
#include "core/services/result.hpp"

namespace veyrak::host {

// The `rid` argument of every command that works on a host handle.
// A whole number the host handed out earlier (a handle, a listener id); `what` names it in the
// argument error.
std::uint32_t required_id(const Json& args, std::string_view name, std::string_view what);
ResourceTable::Rid required_rid(const Json& args);

// A service refusal as the bridge's failure; the page sees its text.
template <typename T>
Outcome refusal_of(const Result<T>& result) {
    return Outcome::failure(FailureKind::not_allowed, result.error());
}

}  // namespace veyrak::host
