// The content-security policy sent with every HTML document the host serves.
#pragma once

#include <span>
#include <string>

namespace veyrak::host {

// script_hashes: base64 SHA-256 digests of the scripts the host injects into every page.
std::string content_security_policy(std::span<const std::string> script_hashes);

}  // namespace veyrak::host
