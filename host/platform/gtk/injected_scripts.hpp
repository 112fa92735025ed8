// The start-up scripts the host injects into every page, and their hashes for the policy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veyrak::host::gtk {

std::string_view bootstrap_script();

// Base64 SHA-256 of each injected script, in the form the policy's 'sha256-…' sources take.
std::vector<std::string> injected_script_hashes();

}  // namespace veyrak::host::gtk
