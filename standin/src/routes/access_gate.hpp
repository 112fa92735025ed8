// The access check in front of every route: the bearer token, the account's state and its role,
// decided once per request by the access its route was registered with.
#pragma once

#include <optional>
#include <string>

#include "http/router.hpp"
#include "routes/services.hpp"

namespace veyrak::standin {

struct Caller {
    UserRecord user;
    std::string token;
};

// The active account behind the request's bearer token, for capability routes that serve a
// signed-in visitor more than an anonymous one; nullopt without a valid token.
std::optional<UserRecord> bearer_user(const httplib::Request& request, Services& services);

// Answers 401 (no, unknown or expired token, or a deactivated account) or 403 (a password change
// pending where the route does not allow it, or a member on an administrator route); otherwise runs
// `next` with the caller set.
void check_access(Exchange& exchange, Access access, const RouteHandler& next, Services& services);

}  // namespace veyrak::standin
