// The bearer-token check in front of every signed-in request.
#pragma once

#include <optional>
#include <string>

#include "http/router.hpp"
#include "routes/services.hpp"

namespace veyrak::standin {

struct SignedIn {
    UserRecord user;
    std::string token;
};

enum class PendingPasswordChange {
    refused,  // most requests: 403 "Password change required" until the password is changed
    allowed,  // reading the current user and changing the password
};

// Answers 401 (no, unknown or expired token) or 403 (password change pending and not allowed) and
// returns nothing when the request may not go on.
std::optional<SignedIn> require_user(
    Exchange& exchange, Services& services,
    PendingPasswordChange pending = PendingPasswordChange::refused);

}  // namespace veyrak::standin

namespace veyrak::standin {

using MemberHandler = void (*)(Exchange&, Services&, const UserRecord&);

// A route handler that runs `handler` for a signed-in user (see require_user).
RouteHandler member_route(Services& services, MemberHandler handler);

}  // namespace veyrak::standin
