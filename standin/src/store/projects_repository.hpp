// Projects as plain records, and who may do what with one. A project's files are the knowledge
// store's collection with the project's id; creating or deleting a project changes both in one
// transaction.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct ProjectRecord {
    std::string id;
    std::string owner_id;
    std::string name;
    std::string description;
    std::string instructions;
    std::optional<std::string> department_id;  // set: shared with that department
    std::int64_t file_count = 0;               // files taken in (refused ones not counted)
    Milliseconds created_ms = 0;
    Milliseconds updated_ms = 0;
};

struct NewProject {
    std::string owner_id;
    std::string name;
    std::string description;
    std::optional<std::string> department_id;
};

// Members of the project's department read it, chat in it and add files; changing or removing
// what is there is for its owner and administrators.
enum class ProjectRight { none, contribute, manage };

struct ProjectViewer {
    std::string user_id;
    bool is_admin = false;
    std::optional<std::string> department_id;
};

ProjectRight project_right(const ProjectRecord& project, const ProjectViewer& viewer);

struct ProjectChanges {
    std::optional<std::string> name;
    std::optional<std::string> description;
    std::optional<std::string> instructions;
};

class ProjectsRepository {
  public:
    explicit ProjectsRepository(Database& database) : database_(database) {}

    ProjectRecord create(const NewProject& project, Milliseconds now);
    // Newest first.
    std::vector<ProjectRecord> visible_to(const ProjectViewer& viewer);
    std::optional<ProjectRecord> find(const std::string& id);
    // False when the project is gone.
    bool update(const std::string& id, const ProjectChanges& changes, Milliseconds now);
    // The stored names of its files, to remove once this returned; nothing when it was absent.
    // Its folders, files and passages go in the same transaction and its conversations stay,
    // without a project.
    std::optional<std::vector<std::string>> remove(const std::string& id);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
