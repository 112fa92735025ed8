// Departments for administrators: list, create, rename or re-instruct, delete. Instructions are
// kept exactly as typed, since they go to the model as they stand; only the name is trimmed.
#include "http/json_io.hpp"
#include "http/text_trim.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Shared by update and delete so that both answer a missing department with the same text.
constexpr const char* kNotFound = "Department not found";
constexpr const char* kNameTaken = "A department with this name already exists";
constexpr size_t kMaxNameLength = 200;
constexpr size_t kMaxInstructionsLength = 20000;

// Empty instructions are sent as JSON null rather than as an empty string.
nlohmann::json department_json(const DepartmentRecord& record) {
    return {{"id", record.id},
            {"name", record.name},
            {"instructions", record.instructions.empty() ? nlohmann::json(nullptr)
                                                         : nlohmann::json(record.instructions)},
            {"users_count", record.users_count}};
}

// A field left empty means it is not being changed.
struct DepartmentChanges {
    std::optional<std::string> name;
    std::optional<std::string> instructions;  // "" clears them
};

// On create the name is required; on update it is read only when present. The length rule runs
// only when the name was read without a problem, and size() counts bytes.
std::optional<DepartmentChanges> read_changes(const nlohmann::json& body, bool creating,
                                              httplib::Response& response) {
    FieldReader fields(body);
    DepartmentChanges changes;
    if (creating || body.contains("name")) {
        changes.name = trimmed(fields.required_text("name"));
        if (fields.ok() && (changes.name->empty() || changes.name->size() > kMaxNameLength))
            fields.problem("name", "Must be 1 to 200 characters", "value_error");
    }
    if (body.contains("instructions")) {
        // A value that optional_text yields as nothing becomes "", which clears the instructions.
        changes.instructions = fields.optional_text("instructions").value_or("");
        if (changes.instructions->size() > kMaxInstructionsLength)
            fields.problem("instructions", "String should have at most 20000 characters",
                           "string_too_long");
    }
    // Name and instruction problems are answered together in one reply.
    if (!fields.ok()) {
        fields.reply(response);
        return std::nullopt;
    }
    return changes;
}

// A new department without instructions is stored with an empty string. A clash with an existing
// name becomes 409 instead of an error.
void create(Exchange& exchange, DepartmentsRepository& departments) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    const auto changes = read_changes(*body, true, exchange.response);
    if (!changes) return;
    try {
        const auto record = departments.create(*changes->name, changes->instructions.value_or(""));
        reply_json(exchange.response, 201, department_json(record));
    } catch (const DepartmentNameTaken&) {
        reply_detail(exchange.response, 409, kNameTaken);
    }
}

// The body is validated before the lookup, so a bad body is refused even for an unknown id. The
// record is then read, patched with only the given fields and written back. A false result from
// update means it vanished in between, so the answer is 404.
void update(Exchange& exchange, DepartmentsRepository& departments) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    const auto changes = read_changes(*body, false, exchange.response);
    if (!changes) return;
    auto record = departments.find(exchange.path_part(1));
    if (!record) return reply_detail(exchange.response, 404, kNotFound);
    if (changes->name) record->name = *changes->name;
    if (changes->instructions) record->instructions = *changes->instructions;
    try {
        if (!departments.update(*record)) return reply_detail(exchange.response, 404, kNotFound);
    } catch (const DepartmentNameTaken&) {
        return reply_detail(exchange.response, 409, kNameTaken);
    }
    // Reads the record again so the reply shows what is stored, including users_count.
    reply_json(exchange.response, 200, department_json(*departments.find(record->id)));
}

}  // namespace

// path_part(1) in the handlers is the id captured by this pattern.
void register_admin_department_routes(Router& router, DepartmentsRepository& departments) {
    const std::string one = "/admin/departments/([^/]+)";
    router.get("/admin/departments", Access::administrator, [&departments](Exchange& exchange) {
        auto items = nlohmann::json::array();
        for (const auto& record : departments.list()) items.push_back(department_json(record));
        reply_json(exchange.response, 200, {{"items", items}});
    });
    router.post("/admin/departments", Access::administrator,
                [&departments](Exchange& exchange) { create(exchange, departments); });
    router.patch(one, Access::administrator,
                 [&departments](Exchange& exchange) { update(exchange, departments); });
    // A successful delete answers 204 with no body; an unknown id answers 404.
    router.del(one, Access::administrator, [&departments](Exchange& exchange) {
        if (!departments.remove(exchange.path_part(1)))
            return reply_detail(exchange.response, 404, kNotFound);
        exchange.response.status = 204;
    });
}

}  // namespace veyrak::standin
