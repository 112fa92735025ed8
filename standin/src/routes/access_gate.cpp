// Tokens come only from the Authorization header; the scheme name is matched without letter case.
#include "routes/access_gate.hpp"

#include <strings.h>

#include <optional>

#include "http/json_io.hpp"

namespace veyrak::standin {

namespace {

// The header must be longer than "Bearer ", so a scheme with nothing after it is refused. "bearer
// abc" yields "abc". The rest is taken verbatim, including any further spaces.
std::optional<std::string> bearer_token(const httplib::Request& request) {
    const auto header = request.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() <= kScheme.size() ||
        strncasecmp(header.c_str(), kScheme.data(), kScheme.size()) != 0) {
        return std::nullopt;
    }
    return header.substr(kScheme.size());
}

// The WWW-Authenticate header tells the client that a bearer token is the expected scheme.
void refuse_token(httplib::Response& response, std::string_view detail) {
    reply_detail(response, 401, detail);
    response.set_header("WWW-Authenticate", "Bearer");
}

// Resolves the token against the service clock. A token that does not resolve, a missing account
// and an inactive account all give nullopt.
std::optional<UserRecord> active_user_of(const std::string& token, Services& services) {
    const auto user_id = services.tokens.user_of(token, services.clock());
    auto user = user_id ? services.users.find_by_id(*user_id) : std::nullopt;
    if (!user || !user->is_active) return std::nullopt;
    return user;
}

}  // namespace

std::optional<UserRecord> bearer_user(const httplib::Request& request, Services& services) {
    const auto token = bearer_token(request);
    return token ? active_user_of(*token, services) : std::nullopt;
}

void check_access(Exchange& exchange, Access access, const RouteHandler& next, Services& services) {
    // These two access levels skip every check here; a capability route may still look up a
    // signed-in visitor through bearer_user.
    if (access == Access::none || access == Access::capability) return next(exchange);
    const auto token = bearer_token(exchange.request);
    if (!token) return refuse_token(exchange.response, "Not authenticated");
    auto user = active_user_of(*token, services);
    if (!user) {
        return refuse_token(exchange.response, "The session has expired or is not valid.");
    }
    // A pending password change is checked before the role, so it blocks administrators as well,
    // except on routes registered as member_pending_change_allowed.
    if (user->must_change_password && access != Access::member_pending_change_allowed) {
        return reply_detail(exchange.response, 403, "Password change required");
    }
    if (access == Access::administrator && !user->role.is_admin) {
        return reply_detail(exchange.response, 403, "Administrator access required");
    }
    // The Caller lives on this stack frame. exchange.caller is only valid while next runs and must
    // not be kept past it.
    const Caller caller{std::move(*user), *token};
    exchange.caller = &caller;
    next(exchange);
}

}  // namespace veyrak::standin
