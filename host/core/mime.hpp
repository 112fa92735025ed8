// Content types of the files the host serves; a wrong type stops module scripts and fonts from
// loading.
#pragma once

#include <string_view>

namespace veyrak::host {

// The content type for a request path, chosen by its extension (case-insensitive).
std::string_view mime_type_for(std::string_view path);

}  // namespace veyrak::host
