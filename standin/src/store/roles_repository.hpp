// Roles with what each grants: models, knowledge bases, tools and skills, listed in the order they
// were granted. A change that would leave no active administrator is refused inside its own
// transaction, as account changes are.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace veyrak::standin {

struct RoleRecord {
    std::string id;
    std::string name;
    bool is_admin = false;
    std::vector<std::string> model_ids;
    std::vector<std::string> kb_ids;
    std::vector<std::string> tool_names;
    std::vector<std::string> skill_ids;
};

// What a signed-in user may reach. An administrator role reaches everything, since its holder can
// grant it anything anyway.
struct UserGrants {
    bool everything = false;
    std::vector<std::string> model_ids;
    std::vector<std::string> kb_ids;
    std::vector<std::string> tool_names;
    std::vector<std::string> skill_ids;

    bool model(const std::string& id) const;
    bool kb(const std::string& id) const;
    bool tool(const std::string& name) const;
    bool skill(const std::string& id) const;
};

class RoleNameTaken : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
class RoleStillHeld : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};
// The change would leave no active account with an administrator role.
class NoAdministratorLeft : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws NoAdministratorLeft unless an active administrator remains; call it last inside the
// transaction of the change it guards, so the throw rolls the change back.
void require_active_administrator(Connection& db);

class RolesRepository {
  public:
    explicit RolesRepository(Database& database) : database_(database) {}

    std::vector<RoleRecord> list();
    std::optional<RoleRecord> find(const std::string& id);
    UserGrants grants_for_user(const std::string& user_id);
    // Throws RoleNameTaken; `update` also NoAdministratorLeft, and returns false when the role is
    // gone.
    RoleRecord create(RoleRecord record);
    bool update(const RoleRecord& record);
    // Throws RoleStillHeld while an account holds the role; false when it is gone.
    bool remove(const std::string& id);
    // Removes every role but the two a new installation has; call it once no account holds one.
    void remove_added();

  private:
    Database& database_;
};

}  // namespace veyrak::standin
