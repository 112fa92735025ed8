// Projects: the list of those the caller may see, create, read with their files, change the name,
// description and instructions, delete; and each project's folder tree. A project the caller may
// not see answers 403 and one that does not exist 404, everywhere.
#include "http/json_io.hpp"
#include "http/text_trim.hpp"
#include "routes/access_gate.hpp"
#include "routes/project_access.hpp"
#include "routes/routes.hpp"
#include "routes/tree_routes.hpp"

namespace veyrak::standin {

namespace {

// Answered by open when no project has the id, and by change and remove when the row is gone by
// the time the store is asked.
constexpr const char* kNotFound = "Project not found";
// The two 403 messages differ on purpose: kMayNotRead when project_right gives none, kMayNotChange
// when the caller may read the project but lacks manage.
constexpr const char* kMayNotRead = "You may not open this project.";
constexpr const char* kMayNotChange =
    "Only the project's owner or an administrator may change or remove what is in it.";
// Checked by bounded_text against the trimmed text's size in bytes, so a name of multibyte
// characters reaches the limit in fewer characters.
constexpr size_t kMaxNameLength = 200;
constexpr size_t kMaxDescriptionLength = 2000;
constexpr size_t kMaxInstructionsLength = 20000;

// is_shared is derived from department_id rather than stored, so a project is shared exactly when
// it names a department; files are added only by full_json.
nlohmann::json project_json(const ProjectRecord& project) {
    return {{"id", project.id},
            {"name", project.name},
            {"description", project.description},
            {"is_shared", project.department_id.has_value()},
            {"department_id", project.department_id ? nlohmann::json(*project.department_id)
                                                    : nlohmann::json(nullptr)},
            {"owner_id", project.owner_id},
            {"file_count", project.file_count},
            {"instructions", project.instructions},
            {"created_at", format_timestamp(project.created_ms)},
            {"updated_at", format_timestamp(project.updated_ms)}};
}

// Holds references only and is copied into every bound handler and into the tree mount's allow, so
// services and knowledge must outlive the router.
struct ProjectRoutes {
    Services& services;
    KnowledgeServices& knowledge;

    // A new repository over the conversations' database on each call; projects live in that same
    // database.
    ProjectsRepository projects() const {
        return ProjectsRepository(services.conversations.database());
    }

    // The project id is used as the knowledge id of its files, the same link
    // project_file_documents follows back through kb_id.
    nlohmann::json full_json(const ProjectRecord& project) const {
        auto record = project_json(project);
        auto files = nlohmann::json::array();
        for (const auto& file : knowledge.knowledge.documents(project.id)) {
            files.push_back(tree_item_json(file));
        }
        record["files"] = std::move(files);
        return record;
    }

    // The project when the caller has at least `needed`; else the refusal is answered.
    std::optional<ProjectRecord> open(Exchange& exchange, const std::string& id,
                                      ProjectRight needed) const {
        // Existence is checked before rights, so a missing id answers 404 and a hidden one 403.
        auto project = projects().find(id);
        if (!project) {
            reply_detail(exchange.response, 404, kNotFound);
            return std::nullopt;
        }
        const auto right = project_right(*project, project_viewer(exchange.caller->user));
        if (right == ProjectRight::none) {
            reply_detail(exchange.response, 403, kMayNotRead);
            return std::nullopt;
        }
        // Any right but none satisfies contribute; only manage needs the exact right, so a reader
        // asking to manage gets kMayNotChange.
        if (needed == ProjectRight::manage && right != ProjectRight::manage) {
            reply_detail(exchange.response, 403, kMayNotChange);
            return std::nullopt;
        }
        return project;
    }
};

// A trimmed text within its length; `required` refuses an empty one.
std::optional<std::string> bounded_text(FieldReader& fields, const nlohmann::json& body,
                                        const char* name, size_t max_length, bool required) {
    // An optional field left out gives nullopt, which change passes on as no change.
    if (!required && !body.contains(name)) return std::nullopt;
    auto text =
        trimmed(required ? fields.required_text(name) : fields.optional_text(name).value_or(""));
    // ok() covers every field read so far, so an earlier field's problem also skips this field's
    // length check.
    if (!fields.ok()) return std::nullopt;
    if (required && text.empty()) {
        fields.problem(name, "String should have at least 1 character", "string_too_short");
    } else if (text.size() > max_length) {
        fields.problem(name,
                       "String should have at most " + std::to_string(max_length) + " characters",
                       "string_too_long");
    }
    // The text comes back even after a problem; callers must check fields.ok() before using it.
    return text;
}

// The repository does the filtering; items carry no files, unlike the single-project answers.
void list(Exchange& exchange, const ProjectRoutes& routes) {
    auto items = nlohmann::json::array();
    for (const auto& project :
         routes.projects().visible_to(project_viewer(exchange.caller->user))) {
        items.push_back(project_json(project));
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

// Sharing with a department is an administrator's decision; anyone else naming one is refused
// rather than quietly given a personal project.
void create(Exchange& exchange, const ProjectRoutes& routes) {
    const auto& user = exchange.caller->user;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    NewProject project;
    project.owner_id = user.id;
    // A missing or blank name becomes a 422 problem, so value_or("") never reaches the store.
    project.name = bounded_text(fields, *body, "name", kMaxNameLength, true).value_or("");
    project.description =
        bounded_text(fields, *body, "description", kMaxDescriptionLength, false).value_or("");
    project.department_id = fields.optional_text("department_id");
    // This 403 goes out before any field problem is answered, even when the name is also wrong.
    if (project.department_id && !user.role.is_admin) {
        return reply_detail(exchange.response, 403,
                            "Only administrators may share a project with a department.");
    }
    // The department is looked up only once every field is valid, and an unknown one is a 422
    // problem rather than a 404.
    if (fields.ok() && project.department_id &&
        !DepartmentsRepository(routes.services.conversations.database())
             .find(*project.department_id)) {
        fields.problem("department_id", "Department not found", "value_error");
    }
    if (!fields.ok()) return fields.reply(exchange.response);
    const auto created = routes.projects().create(project, routes.services.clock());
    reply_json(exchange.response, 201, routes.full_json(created));
}

void detail(Exchange& exchange, const ProjectRoutes& routes) {
    // contribute is the lowest right open asks for, so anyone who may read the project gets the
    // full record.
    const auto project = routes.open(exchange, exchange.path_part(1), ProjectRight::contribute);
    if (project) reply_json(exchange.response, 200, routes.full_json(*project));
}

void change(Exchange& exchange, const ProjectRoutes& routes) {
    const auto id = exchange.path_part(1);
    if (!routes.open(exchange, id, ProjectRight::manage)) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    ProjectChanges changes;
    // In a PATCH the name may be left out, but when sent it must not be blank, hence required only
    // when present.
    if (body->contains("name")) {
        changes.name = bounded_text(fields, *body, "name", kMaxNameLength, true);
    }
    changes.description = bounded_text(fields, *body, "description", kMaxDescriptionLength, false);
    changes.instructions =
        bounded_text(fields, *body, "instructions", kMaxInstructionsLength, false);
    if (!fields.ok()) return fields.reply(exchange.response);
    // A false update covers a project removed between open and this call.
    if (!routes.projects().update(id, changes, routes.services.clock())) {
        return reply_detail(exchange.response, 404, kNotFound);
    }
    // Read back after the update so the answer shows the stored timestamps and files.
    reply_json(exchange.response, 200, routes.full_json(*routes.projects().find(id)));
}

void remove(Exchange& exchange, const ProjectRoutes& routes) {
    const auto id = exchange.path_part(1);
    if (!routes.open(exchange, id, ProjectRight::manage)) return;
    // The store answers with what was stored under the project, so its files are taken from disk
    // only after the row is gone.
    const auto stored = routes.projects().remove(id);
    if (!stored) return reply_detail(exchange.response, 404, kNotFound);
    remove_stored(routes.knowledge.files, *stored);
    exchange.response.status = 204;
}

// Reads and changes share one prefix, so every tree route sits under a project id.
std::shared_ptr<const TreeMount> project_mount(const ProjectRoutes& routes) {
    auto mount = std::make_shared<TreeMount>();
    mount->read_prefix = "/projects/([^/]+)";
    mount->change_prefix = mount->read_prefix;
    mount->words = {"files",       "file_ids",       "file_count", "deleted_files",
                    "moved_files", "File not found", false};
    // Tree rights map onto project rights: manage stays manage and any other right needs
    // contribute; reusing open keeps the tree's 404 and 403 answers the same as the project
    // routes'.
    mount->allow = [routes](Exchange& exchange, const std::string& id, TreeRight right) {
        const auto needed =
            right == TreeRight::manage ? ProjectRight::manage : ProjectRight::contribute;
        return routes.open(exchange, id, needed).has_value();
    };
    return mount;
}

}  // namespace

void register_project_routes(Router& router, Services& services, KnowledgeServices& knowledge) {
    // Built once and copied into each handler by bind, which turns the plain functions into route
    // handlers.
    const ProjectRoutes routes{services, knowledge};
    using Handler = void (*)(Exchange&, const ProjectRoutes&);
    const auto bind = [routes](Handler handler) {
        return [routes, handler](Exchange& exchange) { handler(exchange, routes); };
    };
    constexpr const char* kOne = "/projects/([^/]+)";
    router.get("/projects", Access::member, bind(list));
    router.post("/projects", Access::member, bind(create));
    router.get(kOne, Access::member, bind(detail));
    router.patch(kOne, Access::member, bind(change));
    router.del(kOne, Access::member, bind(remove));
    // The tree routes get the same ProjectRoutes copy through the mount's allow.
    register_tree_routes(router, knowledge, project_mount(routes));
}

DocumentLookup project_file_documents(Services& services, const KnowledgeServices& knowledge) {
    // services and knowledge are captured by reference, so both must outlive the returned lookup.
    return [&services, &knowledge](const std::string& user_id,
                                   const std::string& id) -> std::optional<StoredDocument> {
        const auto file = knowledge.knowledge.find_document(id);
        const auto user = services.users.find_by_id(user_id);
        // A missing file, an unknown user, a file with no stored name or an unreadable project all
        // give nullopt, which the caller cannot tell apart.
        if (!file || !user || file->stored_name.empty() ||
            !readable_project(services.conversations.database(), *user, file->kb_id)) {
            return std::nullopt;
        }
        return StoredDocument{file->filename,
                              file->mime,
                              file->filename,
                              file->size_bytes,
                              knowledge.files.path_of(file->stored_name),
                              std::string(kApiPrefix) + "/projects/" + file->kb_id + "/files/" +
                                  file->id + "/download"};
    };
}

}  // namespace veyrak::standin
