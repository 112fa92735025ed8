// Grants live in one table keyed by role, kind and value; rowid keeps the order they were granted
// in, so a role reads back as it was saved.
#include "store/roles_repository.hpp"

#include <algorithm>
#include <array>

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// Pairs the kind text kept in role_grants with the RoleRecord list it fills, so reading and
// writing walk the same table.
struct GrantKind {
    const char* name;
    std::vector<std::string> RoleRecord::*list;
};

// Writes follow this array's order, so after a save the grants read back grouped by kind: models,
// then knowledge bases, tools and skills.
constexpr std::array<GrantKind, 4> kKinds = {{{"model", &RoleRecord::model_ids},
                                              {"kb", &RoleRecord::kb_ids},
                                              {"tool", &RoleRecord::tool_names},
                                              {"skill", &RoleRecord::skill_ids}}};

bool contains(const std::vector<std::string>& values, const std::string& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Rows of a kind not in kKinds are skipped, and rowid order keeps each list in the order it was
// inserted.
void read_grants(Connection& db, RoleRecord& role) {
    auto statement =
        db.prepare("SELECT kind, value FROM role_grants WHERE role_id = ? ORDER BY rowid");
    statement.bind(1, role.id);
    while (statement.step()) {
        const auto kind = statement.text(0);
        for (const auto& known : kKinds)
            if (kind == known.name) (role.*known.list).push_back(statement.text(1));
    }
}

// Replaces the role's grants wholesale by deleting them and reinserting every value; INSERT OR
// IGNORE lets the table's key skip a repeated value instead of failing the save.
void write_grants(Connection& db, const RoleRecord& role) {
    db.prepare("DELETE FROM role_grants WHERE role_id = ?").bind(1, role.id).run();
    for (const auto& kind : kKinds) {
        for (const auto& value : role.*kind.list) {
            db.prepare("INSERT OR IGNORE INTO role_grants (role_id, kind, value) VALUES (?, ?, ?)")
                .bind(1, role.id)
                .bind(2, kind.name)
                .bind(3, value)
                .run();
        }
    }
}

// The grant lists start empty and are filled by read_grants; an unknown id gives nothing.
std::optional<RoleRecord> find_role(Connection& db, const std::string& id) {
    auto statement = db.prepare("SELECT id, name, is_admin FROM roles WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    RoleRecord role{
        statement.text(0), statement.text(1), statement.integer(2) != 0, {}, {}, {}, {}};
    read_grants(db, role);
    return role;
}

// Looks for a different role with the same name; excluding the caller's own id lets update keep a
// role's name unchanged.
bool name_taken(Connection& db, const std::string& name, const std::string& except_id) {
    auto statement = db.prepare("SELECT 1 FROM roles WHERE name = ? AND id <> ?");
    statement.bind(1, name).bind(2, except_id);
    return statement.step();
}

}  // namespace

// An administrator's grants answer true for any id without looking at the lists.
bool UserGrants::model(const std::string& id) const {
    return everything || contains(model_ids, id);
}
bool UserGrants::kb(const std::string& id) const {
    return everything || contains(kb_ids, id);
}
bool UserGrants::tool(const std::string& name) const {
    return everything || contains(tool_names, name);
}
bool UserGrants::skill(const std::string& id) const {
    return everything || contains(skill_ids, id);
}

// EXISTS yields 1 or 0, so one active account holding an is_admin role is enough; an inactive
// administrator does not count.
void require_active_administrator(Connection& db) {
    auto statement = db.prepare(
        "SELECT EXISTS (SELECT 1 FROM users u JOIN roles r ON r.id = u.role_id "
        "WHERE r.is_admin = 1 AND u.is_active = 1)");
    statement.step();
    if (statement.integer(0) == 0)
        throw NoAdministratorLeft("the change would leave no active administrator");
}

std::vector<RoleRecord> RolesRepository::list() {
    auto& db = database_.connection();
    // Sorted by name ignoring case, with id breaking ties; each role's grants then take a further
    // query through find_role.
    auto statement = db.prepare("SELECT id FROM roles ORDER BY name COLLATE NOCASE, id");
    std::vector<RoleRecord> roles;
    while (statement.step()) {
        if (auto role = find_role(db, statement.text(0))) roles.push_back(std::move(*role));
    }
    return roles;
}

std::optional<RoleRecord> RolesRepository::find(const std::string& id) {
    return find_role(database_.connection(), id);
}

// An unknown user, or a role id that no longer exists, gives a default UserGrants: everything
// false and empty lists, so every check answers false.
UserGrants RolesRepository::grants_for_user(const std::string& user_id) {
    auto& db = database_.connection();
    auto statement = db.prepare("SELECT role_id FROM users WHERE id = ?");
    statement.bind(1, user_id);
    if (!statement.step()) return {};
    const auto role = find_role(db, statement.text(0));
    if (!role) return {};
    return {role->is_admin, role->model_ids, role->kb_ids, role->tool_names, role->skill_ids};
}

// The name check and the insert share the immediate transaction, so two concurrent creates with
// one name cannot both pass. The record is read back so the caller sees the grants as stored.
RoleRecord RolesRepository::create(RoleRecord record) {
    return database_.immediate([&](Connection& db) {
        if (name_taken(db, record.name, "")) throw RoleNameTaken(record.name);
        record.id = random_id();
        db.prepare("INSERT INTO roles (id, name, is_admin) VALUES (?, ?, ?)")
            .bind(1, record.id)
            .bind(2, record.name)
            .bind(3, std::int64_t{record.is_admin})
            .run();
        write_grants(db, record);
        return *find_role(db, record.id);
    });
}

// Returns false before touching grants when no role has the id. The administrator check runs last,
// after the new flag and grants are written, so demoting the last active administrator's role
// throws and rolls all of it back.
bool RolesRepository::update(const RoleRecord& record) {
    return database_.immediate([&](Connection& db) {
        if (name_taken(db, record.name, record.id)) throw RoleNameTaken(record.name);
        db.prepare("UPDATE roles SET name = ?, is_admin = ? WHERE id = ?")
            .bind(1, record.name)
            .bind(2, std::int64_t{record.is_admin})
            .bind(3, record.id)
            .run();
        if (db.changes() == 0) return false;
        write_grants(db, record);
        require_active_administrator(db);
        return true;
    });
}

// An account holding the role blocks removal with RoleStillHeld; otherwise false means no role had
// the id.
bool RolesRepository::remove(const std::string& id) {
    return database_.immediate([&](Connection& db) {
        auto held = db.prepare("SELECT 1 FROM users WHERE role_id = ?");
        held.bind(1, id);
        if (held.step()) throw RoleStillHeld(id);
        db.prepare("DELETE FROM roles WHERE id = ?").bind(1, id).run();
        return db.changes() > 0;
    });
}

// Keeps only the rows with id 'admin' or 'member'; unlike remove, it does not check whether an
// account holds a deleted role.
void RolesRepository::remove_added() {
    database_.connection().execute("DELETE FROM roles WHERE id NOT IN ('admin', 'member')");
}

}  // namespace veyrak::standin
