// Administrators' changes to a base's tree: folders (create, rename, delete with or without their
// contents), moves, and removing a document with its passages and stored file.
#include "http/json_io.hpp"
#include "routes/knowledge_services.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Counted in bytes of the trimmed name: 128 two-byte UTF-8 characters make 256 bytes and are
// refused.
constexpr size_t kMaxFolderNameBytes = 255;

// The trimmed name, or a problem when it is empty, too long, or holds a separator or a control
// character (a folder name is one path segment).
std::string folder_name(FieldReader& fields, const std::string& given) {
    // Only spaces and tabs are trimmed. For "  Docs\t", first is 2 and the substring is "Docs";
    // all-blank text gives an empty name.
    const auto first = given.find_first_not_of(" \t");
    const auto name = first == std::string::npos
                          ? std::string()
                          : given.substr(first, given.find_last_not_of(" \t") - first + 1);
    // Bytes under 0x20, DEL and either slash make the name unusable. Bytes of multibyte characters
    // are 0x80 or higher and pass.
    const bool unusable = std::any_of(name.begin(), name.end(), [](unsigned char c) {
        return c < 0x20 || c == 0x7F || c == '/' || c == '\\';
    });
    // The empty check runs only while no problem is recorded, so an empty name adds no second
    // problem after an earlier one. The branches are exclusive: at most one problem is added per
    // name.
    if (fields.ok() && name.empty()) {
        fields.problem("name", "String should have at least 1 character", "string_too_short");
    } else if (name.size() > kMaxFolderNameBytes) {
        fields.problem("name", "String should have at most 255 bytes", "string_too_long");
    } else if (unusable || name == "." || name == "..") {
        fields.problem("name", "A folder name cannot hold slashes or control characters",
                       "value_error");
    }
    return name;
}

// A JSON string or null; anything else is a problem.
FolderId folder_reference(FieldReader& fields, const nlohmann::json& body, const char* field) {
    const auto value = body.find(field);
    // Absent and null both give an empty FolderId; only a value that is present, not null and not
    // a string is a problem.
    if (value == body.end() || value->is_null()) return std::nullopt;
    if (!value->is_string()) {
        fields.problem(field, "Input should be a string or null", "string_type");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::vector<std::string> id_list(FieldReader& fields, const nlohmann::json& body,
                                 const char* field) {
    std::vector<std::string> ids;
    const auto value = body.find(field);
    // A missing or null list is simply empty, with no problem.
    if (value == body.end() || value->is_null()) return ids;
    if (!value->is_array()) {
        fields.problem(field, "Input should be a list of ids", "list_type");
        return ids;
    }
    for (const auto& id : *value) {
        // One non-string element discards the ids gathered so far and returns an empty list, with
        // a single problem for the field.
        if (!id.is_string()) {
            fields.problem(field, "Input should be a list of ids", "list_type");
            return {};
        }
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

// Runs a store change, answering its refusal instead of throwing.
template <class Change>
void refusable(Exchange& exchange, Change&& change) {
    // Only KnowledgeRefusal is caught; any other exception leaves this function. The change writes
    // its own success reply, so a refusal thrown before that point answers instead.
    try {
        change();
    } catch (const KnowledgeRefusal& refusal) {
        reply_refusal(exchange.response, refusal);
    }
}

void create_folder(Exchange& exchange, KnowledgeServices& services) {
    const auto kb_id = exchange.path_part(1);
    // The base is checked before the body is parsed, so an unknown base answers 404 whatever the
    // body holds.
    if (!require_base(exchange, services.knowledge, kb_id)) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    // required_text supplies the raw text; folder_name then trims and checks it.
    const auto name = folder_name(fields, fields.required_text("name"));
    const auto parent = folder_reference(fields, *body, "parent_id");
    if (!fields.ok()) return fields.reply(exchange.response);
    refusable(exchange, [&] {
        const auto folder = services.knowledge.create_folder(kb_id, parent, name, services.clock());
        reply_json(exchange.response, 201, kb_folder_json(folder));
    });
}

void rename_folder(Exchange& exchange, KnowledgeServices& services) {
    const auto kb_id = exchange.path_part(1);
    if (!require_base(exchange, services.knowledge, kb_id)) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto name = folder_name(fields, fields.required_text("name"));
    if (!fields.ok()) return fields.reply(exchange.response);
    refusable(exchange, [&] {
        const auto folder_id = exchange.path_part(2);
        services.knowledge.rename_folder(kb_id, folder_id, name);
        // After the rename, the folder list is read again so the answer shows the stored record.
        for (const auto& folder : services.knowledge.folders(kb_id)) {
            if (folder.id == folder_id)
                return reply_json(exchange.response, 200, kb_folder_json(folder));
        }
    });
}

void remove_stored(const KnowledgeServices& services, const std::vector<std::string>& names) {
    // The error_code overload keeps filesystem failures, such as a file that is already gone, from
    // throwing, and every name is still tried.
    std::error_code ignored;
    for (const auto& name : names) std::filesystem::remove(services.files.path_of(name), ignored);
}

void delete_folder(Exchange& exchange, KnowledgeServices& services) {
    const auto kb_id = exchange.path_part(1);
    if (!require_base(exchange, services.knowledge, kb_id)) return;
    // mode comes from the query string. Any value but the two accepted ones, including no value,
    // gets a single problem reply.
    const auto mode = exchange.request.get_param_value("mode");
    if (mode != "cascade" && mode != "reparent") {
        FieldReader fields(nlohmann::json::object());
        fields.problem("mode", "Input should be 'cascade' or 'reparent'", "enum");
        return fields.reply(exchange.response);
    }
    refusable(exchange, [&] {
        const auto folder_id = exchange.path_part(2);
        if (mode == "cascade") {
            // Stored files are removed only after the store has deleted the rows. The answer
            // reports the store's folder and document counts.
            const auto counts = services.knowledge.delete_folder_with_contents(kb_id, folder_id);
            remove_stored(services, counts.stored_names);
            return reply_json(
                exchange.response, 200,
                {{"deleted_folders", counts.folders}, {"deleted_documents", counts.documents}});
        }
        // reparent keeps the contents, so its counts are reported as moved rather than deleted.
        const auto counts = services.knowledge.delete_folder_keeping_contents(kb_id, folder_id);
        reply_json(exchange.response, 200,
                   {{"moved_folders", counts.folders}, {"moved_documents", counts.documents}});
    });
}

void move(Exchange& exchange, KnowledgeServices& services) {
    const auto kb_id = exchange.path_part(1);
    if (!require_base(exchange, services.knowledge, kb_id)) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto folder_ids = id_list(fields, *body, "folder_ids");
    const auto document_ids = id_list(fields, *body, "document_ids");
    const auto target = folder_reference(fields, *body, "target_folder_id");
    if (!fields.ok()) return fields.reply(exchange.response);
    refusable(exchange, [&] {
        services.knowledge.move(kb_id, folder_ids, document_ids, target);
        // The counts are the sizes of the lists sent, not figures returned by the store.
        reply_json(
            exchange.response, 200,
            {{"moved_folders", folder_ids.size()}, {"moved_documents", document_ids.size()}});
    });
}

void delete_document(Exchange& exchange, KnowledgeServices& services) {
    const auto kb_id = exchange.path_part(1);
    if (!require_base(exchange, services.knowledge, kb_id)) return;
    // Yields the stored file name, or nullopt for an unknown document. An empty name means no file
    // was stored, and removal is skipped.
    const auto stored = services.knowledge.delete_document(kb_id, exchange.path_part(2));
    if (!stored) return reply_detail(exchange.response, 404, "Document not found");
    if (!stored->empty()) remove_stored(services, {*stored});
    exchange.response.status = 204;
}

}  // namespace

void register_knowledge_admin_routes(Router& router, KnowledgeServices& services) {
    // bind turns a plain handler pointer into a route callback that holds services by reference,
    // so services must outlive the router.
    const auto bind = [&services](void (*handler)(Exchange&, KnowledgeServices&)) {
        return [&services, handler](Exchange& exchange) { handler(exchange, services); };
    };
    router.post("/admin/kb/([^/]+)/folders", Access::administrator, bind(create_folder));
    router.patch("/admin/kb/([^/]+)/folders/([^/]+)", Access::administrator, bind(rename_folder));
    router.del("/admin/kb/([^/]+)/folders/([^/]+)", Access::administrator, bind(delete_folder));
    router.post("/admin/kb/([^/]+)/move", Access::administrator, bind(move));
    router.del("/admin/kb/([^/]+)/documents/([^/]+)", Access::administrator, bind(delete_document));
    // The upload route is registered from here as well, in the same call.
    register_knowledge_upload_route(router, services);
}

}  // namespace veyrak::standin
