// The start-up scripts the host injects into every page, and their hashes for the policy.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veyrak::host::gtk {

std::string_view bootstrap_script();
// Hands link clicks that ask for a new window to the opener.
std::string_view link_script();
// Every script injected into a page, in injection order: the bridge first.
std::vector<std::string_view> injected_scripts();

// Base64 SHA-256 of each injected script, in the form the policy's 'sha256-…' sources take.
std::vector<std::string> injected_script_hashes();

}  // namespace veyrak::host::gtk
