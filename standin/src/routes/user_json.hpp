// The user record as the API answers it.
#pragma once

#include <nlohmann/json.hpp>

#include "store/settings_repository.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin {

nlohmann::json user_json(const UserRecord& user, const SettingsRepository& settings);

}  // namespace veyrak::standin
