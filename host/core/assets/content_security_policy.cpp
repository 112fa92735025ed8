// The directives are fixed; only the injected scripts' hashes extend script-src. `ipc:` is the
// bridge's transport scheme.
#include "core/assets/content_security_policy.hpp"

namespace veyrak::host {

std::string content_security_policy(std::span<const std::string> script_hashes) {
    std::string script_src = "script-src 'self'";
    for (const auto& hash : script_hashes) script_src += " 'sha256-" + hash + "'";
    return "default-src 'self'; "
           "img-src 'self' data: blob:; "
           "font-src 'self'; "
           "style-src 'self' 'unsafe-inline'; " +
           script_src +
           "; "
           "frame-src 'self' http: https:; "
           "connect-src 'self' ipc: http: https:";
}

}  // namespace veyrak::host
