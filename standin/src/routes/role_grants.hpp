// What the asking user's role grants, read on every request, so a changed role takes effect on the
// next one without signing in again.
#pragma once

#include <string>

#include "routes/services.hpp"
#include "store/roles_repository.hpp"

namespace veyrak::standin {

inline UserGrants granted_to(Services& services, const std::string& user_id) {
    return RolesRepository(services.conversations.database()).grants_for_user(user_id);
}

}  // namespace veyrak::standin
