// Decoding of %XX escapes in addresses, once; a malformed escape makes the whole text invalid.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veyrak::host {

std::optional<std::string> percent_decode(std::string_view text);

}  // namespace veyrak::host
