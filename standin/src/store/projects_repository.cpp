// The deletion's cascade to the files, passages and conversations is the schema's trigger, so a
// project removed with its owner's account leaves nothing behind either.
#include "store/projects_repository.hpp"

#include "store/knowledge_repository.hpp"

namespace veyrak::standin {

namespace {

// Shared SELECT for every reader; the subquery counts the collection's documents except those with
// status 'skipped', and the trailing space lets callers append their WHERE clause directly.
constexpr const char* kColumns =
    "SELECT p.id, p.owner_id, p.name, p.description, p.instructions, p.department_id, "
    "(SELECT COUNT(*) FROM kb_documents d WHERE d.kb_id = p.id AND d.status != 'skipped'), "
    "p.created_ms, p.updated_ms FROM projects p ";

// Column indexes follow kColumns and the field order of ProjectRecord, so a new column means
// changing both in step.
ProjectRecord read_project(const Statement& row) {
    return {row.text(0),          row.text(1),    row.text(2),    row.text(3),   row.text(4),
            row.optional_text(5), row.integer(6), row.integer(7), row.integer(8)};
}

}  // namespace

// Administrators and the owner manage; otherwise a shared department gives contribute. The
// optionals only match when the project has a department and the viewer has the same one, as the
// first test rules out a project without one.
ProjectRight project_right(const ProjectRecord& project, const ProjectViewer& viewer) {
    if (viewer.is_admin || project.owner_id == viewer.user_id) return ProjectRight::manage;
    if (project.department_id && project.department_id == viewer.department_id) {
        return ProjectRight::contribute;
    }
    return ProjectRight::none;
}

ProjectRecord ProjectsRepository::create(const NewProject& project, Milliseconds now) {
    // The collection is created inside the same immediate transaction and its id becomes the
    // project's id, so a failed insert rolls the collection back too.
    return database_.immediate([&](Connection& db) {
        ProjectRecord record{
            KnowledgeRepository(database_).create_owned_collection("project", project.name, now),
            project.owner_id,
            project.name,
            project.description,
            "",
            project.department_id,
            0,
            now,
            now};
        auto statement = db.prepare(
            "INSERT INTO projects (id, owner_id, name, description, department_id, created_ms, "
            "updated_ms) VALUES (?, ?, ?, ?, ?, ?, ?)");
        statement.bind(1, record.id).bind(2, record.owner_id).bind(3, record.name);
        statement.bind(4, record.description);
        statement.bind(5, record.department_id).bind(6, now).bind(7, now).run();
        return record;
    });
}

std::vector<ProjectRecord> ProjectsRepository::visible_to(const ProjectViewer& viewer) {
    // The first parameter is the admin flag as 0 or 1, which alone makes the WHERE true for
    // administrators. The NOT NULL guard stops a viewer without a department from matching every
    // project without one, since IS treats two NULLs as equal.
    auto statement = database_.connection().prepare(
        std::string(kColumns) +
        "WHERE ? OR p.owner_id = ? OR (p.department_id IS NOT NULL AND p.department_id IS ?) "
        "ORDER BY p.created_ms DESC, p.rowid DESC");
    statement.bind(1, std::int64_t{viewer.is_admin}).bind(2, viewer.user_id);
    statement.bind(3, viewer.department_id);
    // Projects created in the same millisecond are ordered by rowid, latest insert first.
    std::vector<ProjectRecord> projects;
    while (statement.step()) projects.push_back(read_project(statement));
    return projects;
}

std::optional<ProjectRecord> ProjectsRepository::find(const std::string& id) {
    auto statement = database_.connection().prepare(std::string(kColumns) + "WHERE p.id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return read_project(statement);
}

bool ProjectsRepository::update(const std::string& id, const ProjectChanges& changes,
                                Milliseconds now) {
    // Each COALESCE keeps the current column when its parameter is NULL, so only the fields given
    // in changes are written, while updated_ms always moves to now.
    auto statement = database_.connection().prepare(
        "UPDATE projects SET name = COALESCE(?, name), description = COALESCE(?, description), "
        "instructions = COALESCE(?, instructions), updated_ms = ? WHERE id = ?");
    statement.bind(1, changes.name);
    statement.bind(2, changes.description);
    statement.bind(3, changes.instructions).bind(4, now).bind(5, id).run();
    // SQLite counts a matched row as changed even when its values stay the same, so false means no
    // project has this id.
    return database_.connection().changes() > 0;
}

std::optional<std::vector<std::string>> ProjectsRepository::remove(const std::string& id) {
    return database_.immediate([&](Connection& db) -> std::optional<std::vector<std::string>> {
        // The stored names are read before the delete because the schema's cascade removes the
        // file rows with the project; if nothing was deleted they are dropped and nothing is
        // returned.
        auto stored = KnowledgeRepository(database_).stored_names(id);
        db.prepare("DELETE FROM projects WHERE id = ?").bind(1, id).run();
        if (db.changes() == 0) return std::nullopt;
        return stored;
    });
}

}  // namespace veyrak::standin
