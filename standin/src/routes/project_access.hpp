// Who may use a project, for the routes outside the project's own that meet one: starting a
// conversation in it and answering in it.
#pragma once

#include <optional>
#include <string>

#include "store/projects_repository.hpp"
#include "store/users_repository.hpp"

namespace veyrak::standin {

inline ProjectViewer project_viewer(const UserRecord& user) {
    return {user.id, user.role.is_admin,
            user.department ? std::optional(user.department->id) : std::nullopt};
}

// The project when the user may read it (and so chat in it), else nothing.
inline std::optional<ProjectRecord> readable_project(Database& database, const UserRecord& user,
                                                     const std::string& project_id) {
    auto project = ProjectsRepository(database).find(project_id);
    if (!project || project_right(*project, project_viewer(user)) == ProjectRight::none) {
        return std::nullopt;
    }
    return project;
}

}  // namespace veyrak::standin
