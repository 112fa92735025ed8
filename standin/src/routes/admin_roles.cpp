// Roles for administrators: list, create, change and delete, each with its grants. Tool names are
// checked against the tools the workspace has; model, knowledge-base and skill ids are kept as
// given, since a model may be granted before its endpoint is probed.
#include <algorithm>
#include <array>
#include <string_view>

#include "http/json_io.hpp"
#include "http/text_trim.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Shared by the change and delete handlers whenever the id in the address matches no role.
constexpr const char* kNotFound = "Role not found";
constexpr size_t kMaxNameLength = 200;
// Limits for each grant list in read_list: up to 1000 entries, each 1 to 300 bytes long, since
// size() counts bytes.
constexpr size_t kMaxGrants = 1000;
constexpr size_t kMaxGrantLength = 300;
// The only tool names apply_body accepts; a name outside these seven is refused with 422.
constexpr std::array<std::string_view, 7> kToolNames = {
    "kb_search",   "document_read", "attachment_read", "web_search",
    "file_create", "python_run",    "artifact_create"};

nlohmann::json role_json(const RoleRecord& role) {
    return {{"id", role.id},
            {"name", role.name},
            {"is_admin", role.is_admin},
            {"model_ids", role.model_ids},
            {"kb_ids", role.kb_ids},
            {"tool_names", role.tool_names},
            {"skill_ids", role.skill_ids}};
}

// Reads one optional grant list. An absent or null field leaves `into` as it was, so a change may
// omit lists it does not touch. Items are gathered into a temporary and assigned only when every
// one passes, so a list that fails at its third item still leaves `into` unchanged while the
// problem is recorded.
void read_list(FieldReader& fields, const nlohmann::json& body, const char* name,
               std::vector<std::string>& into) {
    const auto found = body.find(name);
    if (found == body.end() || found->is_null()) return;
    if (!found->is_array() || found->size() > kMaxGrants) {
        return fields.problem(name, "Input should be a list of at most 1000 texts", "list_type");
    }
    std::vector<std::string> values;
    for (const auto& item : *found) {
        if (!item.is_string() || item.get<std::string>().empty() ||
            item.get<std::string>().size() > kMaxGrantLength) {
            return fields.problem(name, "Each item should be a text of 1 to 300 characters",
                                  "string_type");
        }
        values.push_back(item.get<std::string>());
    }
    into = std::move(values);
}

// Lays the body over `role`; false after answering 422.
bool apply_body(const nlohmann::json& body, bool creating, RoleRecord& role,
                httplib::Response& response) {
    FieldReader fields(body);
    // A name is required on create but only checked on change when the body carries one; the
    // length check waits for fields.ok() so a missing or non-text name reports one problem, not
    // two.
    if (creating || body.contains("name")) {
        role.name = trimmed(fields.required_text("name"));
        if (fields.ok() && (role.name.empty() || role.name.size() > kMaxNameLength))
            fields.problem("name", "Value error, A role needs a name of at most 200 characters.",
                           "value_error");
    }
    // An absent is_admin keeps the role's current value, which for a new record is its default.
    role.is_admin = fields.boolean("is_admin", role.is_admin);
    read_list(fields, body, "model_ids", role.model_ids);
    read_list(fields, body, "kb_ids", role.kb_ids);
    read_list(fields, body, "tool_names", role.tool_names);
    read_list(fields, body, "skill_ids", role.skill_ids);
    // This runs over the role's list after the body is laid over it, so on a change without
    // tool_names the stored names are checked again; only the first unknown name is reported.
    for (const auto& tool : role.tool_names) {
        if (std::find(kToolNames.begin(), kToolNames.end(), tool) == kToolNames.end()) {
            fields.problem("tool_names", "Value error, Unknown tool: " + tool, "value_error");
            break;
        }
    }
    if (!fields.ok()) {
        fields.reply(response);
        return false;
    }
    return true;
}

// Turns the repository's three refusals into 409 answers with a reason; any other exception is not
// caught here.
void answer_refusals(httplib::Response& response, const std::function<void()>& change) {
    try {
        change();
    } catch (const RoleNameTaken&) {
        reply_detail(response, 409, "A role with this name already exists");
    } catch (const RoleStillHeld&) {
        reply_detail(response, 409,
                     "Users still hold this role; move them to another role before deleting it");
    } catch (const NoAdministratorLeft&) {
        reply_detail(response, 409,
                     "At least one active administrator must remain; this change would leave none");
    }
}

void create(Exchange& exchange, RolesRepository& roles) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    RoleRecord role;
    if (!apply_body(*body, true, role, exchange.response)) return;
    answer_refusals(exchange.response,
                    [&] { reply_json(exchange.response, 201, role_json(roles.create(role))); });
}

void update(Exchange& exchange, RolesRepository& roles) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    // The stored role is looked up before the body is applied, so fields the body omits keep their
    // stored values; the answer is read back with find after update, returning the record as
    // stored.
    auto role = roles.find(exchange.path_part(1));
    if (!role) return reply_detail(exchange.response, 404, kNotFound);
    if (!apply_body(*body, false, *role, exchange.response)) return;
    answer_refusals(exchange.response, [&] {
        if (!roles.update(*role)) return reply_detail(exchange.response, 404, kNotFound);
        reply_json(exchange.response, 200, role_json(*roles.find(role->id)));
    });
}

}  // namespace

void register_admin_role_routes(Router& router, RolesRepository& roles) {
    const std::string one = "/admin/roles/([^/]+)";
    router.get("/admin/roles", Access::administrator, [&roles](Exchange& exchange) {
        auto items = nlohmann::json::array();
        for (const auto& role : roles.list()) items.push_back(role_json(role));
        reply_json(exchange.response, 200, {{"items", items}});
    });
    router.post("/admin/roles", Access::administrator,
                [&roles](Exchange& exchange) { create(exchange, roles); });
    router.patch(one, Access::administrator,
                 [&roles](Exchange& exchange) { update(exchange, roles); });
    // A delete answers 204 with no body; a role that users still hold is refused with 409 through
    // answer_refusals.
    router.del(one, Access::administrator, [&roles](Exchange& exchange) {
        answer_refusals(exchange.response, [&] {
            if (!roles.remove(exchange.path_part(1)))
                return reply_detail(exchange.response, 404, kNotFound);
            exchange.response.status = 204;
        });
    });
}

}  // namespace veyrak::standin
