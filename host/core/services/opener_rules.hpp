// Which addresses the system's default handler may be asked to open: http, https, mailto and tel
// only.
#pragma once

#include <string_view>

#include "core/services/result.hpp"

namespace veyrak::host {

// Accepts an absolute address with an allowed scheme (any letter case) and no control characters or
// whitespace anywhere; http and https addresses also need a host.
Check check_openable_address(std::string_view address);

}  // namespace veyrak::host
