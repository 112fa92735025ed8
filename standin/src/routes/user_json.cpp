// The password hash and lockout counters never leave the server; the idle limit comes from the
// settings.
#include "routes/user_json.hpp"

namespace veyrak::standin {

nlohmann::json user_json(const UserRecord& user, const SettingsRepository& settings) {
    nlohmann::json department = nullptr;
    if (user.department) {
        department = {{"id", user.department->id}, {"name", user.department->name}};
    }
    return {
        {"id", user.id},
        {"username", user.username},
        {"display_name", user.display_name},
        {"role",
         {{"id", user.role.id}, {"name", user.role.name}, {"is_admin", user.role.is_admin}}},
        {"department", department},
        {"is_active", user.is_active},
        {"must_change_password", user.must_change_password},
        {"legal_hold", user.legal_hold},
        {"last_login_at",
         user.last_login ? nlohmann::json(format_timestamp(*user.last_login)) : nlohmann::json()},
        {"session", {{"idle_minutes", settings.integer("session_idle_minutes")}}},
    };
}

}  // namespace veyrak::standin
