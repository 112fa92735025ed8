// Names are checked inside the write's transaction, so two requests racing for one name cannot both
// pass; the unique column is the last guard.
#include "store/departments_repository.hpp"

#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// Each row carries its member count from a correlated subquery as the fourth column; callers
// append a WHERE or ORDER BY after the trailing space.
constexpr const char* kColumns =
    "SELECT d.id, d.name, d.instructions, "
    "(SELECT COUNT(*) FROM users u WHERE u.department_id = d.id) FROM departments d ";

DepartmentRecord read_department(const Statement& row) {
    return {row.text(0), row.text(1), row.text(2), row.integer(3)};
}

// Looks for any other department already holding the name; update passes its own id so that a
// department keeping its current name is not reported as taken.
bool name_taken(Connection& db, const std::string& name, const std::string& except_id) {
    auto statement = db.prepare("SELECT 1 FROM departments WHERE name = ? AND id <> ?");
    statement.bind(1, name).bind(2, except_id);
    return statement.step();
}

}  // namespace

std::vector<DepartmentRecord> DepartmentsRepository::list() {
    // NOCASE sorts names without regard to case, and the id breaks ties between names that compare
    // equal, so the order stays stable.
    auto statement = database_.connection().prepare(std::string(kColumns) +
                                                    "ORDER BY d.name COLLATE NOCASE, d.id");
    std::vector<DepartmentRecord> departments;
    while (statement.step()) departments.push_back(read_department(statement));
    return departments;
}

std::optional<DepartmentRecord> DepartmentsRepository::find(const std::string& id) {
    auto statement = database_.connection().prepare(std::string(kColumns) + "WHERE d.id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return read_department(statement);
}

std::string DepartmentsRepository::instructions_for_user(const std::string& user_id) {
    auto statement = database_.connection().prepare(
        "SELECT d.instructions FROM users u JOIN departments d ON d.id = u.department_id "
        "WHERE u.id = ?");
    statement.bind(1, user_id);
    // A user with no department, or an unknown user, matches no joined row and gets the empty
    // string.
    return statement.step() ? statement.text(0) : std::string();
}

DepartmentRecord DepartmentsRepository::create(const std::string& name,
                                               const std::string& instructions) {
    return database_.immediate([&](Connection& db) {
        // The check and the insert share one immediate transaction, so no other writer can add the
        // name between them; a new department starts with zero members.
        if (name_taken(db, name, "")) throw DepartmentNameTaken(name);
        DepartmentRecord record{random_id(), name, instructions, 0};
        db.prepare("INSERT INTO departments (id, name, instructions) VALUES (?, ?, ?)")
            .bind(1, record.id)
            .bind(2, record.name)
            .bind(3, record.instructions)
            .run();
        return record;
    });
}

bool DepartmentsRepository::update(const DepartmentRecord& record) {
    return database_.immediate([&](Connection& db) {
        if (name_taken(db, record.name, record.id)) throw DepartmentNameTaken(record.name);
        db.prepare("UPDATE departments SET name = ?, instructions = ? WHERE id = ?")
            .bind(1, record.name)
            .bind(2, record.instructions)
            .bind(3, record.id)
            .run();
        // Zero changed rows means no department had the id.
        return db.changes() > 0;
    });
}

bool DepartmentsRepository::remove(const std::string& id) {
    auto& db = database_.connection();
    db.prepare("DELETE FROM departments WHERE id = ?").bind(1, id).run();
    // changes() is read on the same thread's connection that ran the DELETE, so it counts only
    // that statement's rows.
    return db.changes() > 0;
}

void DepartmentsRepository::delete_all() {
    database_.connection().execute("DELETE FROM departments");
}

}  // namespace veyrak::standin
