// Preflights are recognised by OPTIONS with Access-Control-Request-Method; other OPTIONS requests
// fall through.
#include "http/cors.hpp"

#include <algorithm>

#include "http/json_io.hpp"

namespace veyrak::standin {

bool CorsPolicy::allows(std::string_view origin) const {
    // Sandboxed frames and documents opened from files all send "null": allowing it would let any
    // of them call the API.
    if (origin == "null") return false;
    if (origin == kHostPageOrigin) return true;
    const auto configured = configured_origins_();
    return std::find(configured.begin(), configured.end(), origin) != configured.end();
}

httplib::Server::HandlerResponse CorsPolicy::apply(const httplib::Request& request,
                                                   httplib::Response& response) const {
    using httplib::Server;
    if (!request.has_header("Origin")) return Server::HandlerResponse::Unhandled;
    const auto origin = request.get_header_value("Origin");
    const bool allowed = allows(origin);
    response.set_header("Vary", "Origin");
    if (allowed) response.set_header("Access-Control-Allow-Origin", origin);
    const bool preflight =
        request.method == "OPTIONS" && request.has_header("Access-Control-Request-Method");
    if (!preflight) return Server::HandlerResponse::Unhandled;
    if (!allowed) {
        reply_detail(response, 403, "This origin may not call the API.");
        return Server::HandlerResponse::Handled;
    }
    response.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
    response.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type, Accept");
    response.set_header("Access-Control-Max-Age", "600");
    response.status = 204;
    return Server::HandlerResponse::Handled;
}

}  // namespace veyrak::standin
