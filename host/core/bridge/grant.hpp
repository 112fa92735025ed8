// The deny-by-default grant: which window labels may call which host commands.
#pragma once

#include <span>
#include <string_view>

namespace veyrak::host {

// "main", or "viewer-" followed by at least one character. Letter case counts.
bool label_is_granted(std::string_view label);

// Every command a granted window may call; anything else is refused whatever the label.
std::span<const std::string_view> granted_commands();

bool is_granted(std::string_view label, std::string_view command);

}  // namespace veyrak::host
