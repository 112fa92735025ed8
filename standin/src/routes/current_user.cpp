// Tokens come only from the Authorization header; the scheme name is matched without letter case.
#include "routes/current_user.hpp"

#include <strings.h>

#include "http/json_io.hpp"

namespace veyrak::standin {

namespace {

// The header must be longer than "Bearer " and begin with it in any letter case. The rest is
// returned as it stands: "bearer abc" gives "abc", and "Bearer  abc" gives " abc".
std::optional<std::string> bearer_token(const httplib::Request& request) {
    const auto header = request.get_header_value("Authorization");
    constexpr std::string_view kScheme = "Bearer ";
    if (header.size() <= kScheme.size() ||
        strncasecmp(header.c_str(), kScheme.data(), kScheme.size()) != 0) {
        return std::nullopt;
    }
    return header.substr(kScheme.size());
}

}  // namespace

std::optional<SignedIn> require_user(Exchange& exchange, Services& services,
                                     PendingPasswordChange pending) {
    const auto token = bearer_token(exchange.request);
    if (!token) {
        reply_detail(exchange.response, 401, "Not authenticated");
        exchange.response.set_header("WWW-Authenticate", "Bearer");
        return std::nullopt;
    }
    // The token is resolved against the current clock, so an expired token yields no user. An
    // inactive user gets the same reply as an unknown token.
    const auto user_id = services.tokens.user_of(*token, services.clock());
    auto user = user_id ? services.users.find_by_id(*user_id) : std::nullopt;
    if (!user || !user->is_active) {
        reply_detail(exchange.response, 401, "The session has expired or is not valid.");
        exchange.response.set_header("WWW-Authenticate", "Bearer");
        return std::nullopt;
    }
    // This check comes after authentication, so the 403 is reached only with a valid session.
    if (user->must_change_password && pending == PendingPasswordChange::refused) {
        reply_detail(exchange.response, 403, "Password change required");
        return std::nullopt;
    }
    return SignedIn{std::move(*user), *token};
}

}  // namespace veyrak::standin

namespace veyrak::standin {

RouteHandler member_route(Services& services, MemberHandler handler) {
    // On failure require_user has already written the reply; on success the handler receives the
    // user from the signed-in result.
    return [&services, handler](Exchange& exchange) {
        if (const auto signed_in = require_user(exchange, services)) {
            handler(exchange, services, signed_in->user);
        }
    };
}

}  // namespace veyrak::standin
