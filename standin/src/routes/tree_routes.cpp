// The routes of a folder tree: folders (list, create, rename, delete with or without their
// contents), item lists, moves, removing an item with its passages and stored file, and downloads.
// Every handler asks the mount first, so an address of a collection the caller may not use never
// reaches the store.
#include "routes/tree_routes.hpp"

#include <algorithm>
#include <filesystem>

#include "http/json_io.hpp"
#include "routes/download_reply.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// A limit in bytes, not characters, so a name in multi-byte UTF-8 reaches it sooner.
constexpr size_t kMaxFolderNameBytes = 255;

// The trimmed name, or a problem when it is empty, too long, or holds a separator or a control
// character (a folder name is one path segment).
std::string folder_name(FieldReader& fields, const std::string& given) {
    // Only spaces and tabs are trimmed, from both ends: "  Reports\t" becomes "Reports", and a
    // name of only blanks becomes empty.
    const auto first = given.find_first_not_of(" \t");
    const auto name = first == std::string::npos
                          ? std::string()
                          : given.substr(first, given.find_last_not_of(" \t") - first + 1);
    const bool unusable = std::any_of(name.begin(), name.end(), [](unsigned char c) {
        // Comparing as unsigned char keeps bytes from 0x80 upward, as in UTF-8 letters, from
        // counting as control characters.
        return c < 0x20 || c == 0x7F || c == '/' || c == '\\';
    });
    // The empty-name problem is added only when fields has no problem yet, so a name that
    // required_text already reported missing is not reported twice.
    if (fields.ok() && name.empty()) {
        fields.problem("name", "String should have at least 1 character", "string_too_short");
    } else if (name.size() > kMaxFolderNameBytes) {
        fields.problem("name", "String should have at most 255 bytes", "string_too_long");
    } else if (unusable || name == "." || name == "..") {
        fields.problem("name", "A folder name cannot hold slashes or control characters",
                       "value_error");
    }
    // The name is returned even when a problem was recorded, so callers must check fields.ok()
    // before using it.
    return name;
}

// A JSON string or null; anything else is a problem.
FolderId folder_reference(FieldReader& fields, const nlohmann::json& body, const char* field) {
    const auto value = body.find(field);
    // A missing field and a JSON null both give an empty FolderId.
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
    if (value == body.end() || value->is_null()) return ids;
    if (!value->is_array()) {
        fields.problem(field, "Input should be a list of ids", "list_type");
        return ids;
    }
    for (const auto& id : *value) {
        if (!id.is_string()) {
            fields.problem(field, "Input should be a list of ids", "list_type");
            // One entry that is not a string empties the whole list as well as recording the
            // problem.
            return {};
        }
        ids.push_back(id.get<std::string>());
    }
    return ids;
}

// Runs a store change, answering its refusal instead of throwing.
template <class Change>
void refusable(Exchange& exchange, Change&& change) {
    // Only KnowledgeRefusal is caught and answered; any other exception leaves the handler. The
    // change writes its own success reply.
    try {
        change();
    } catch (const KnowledgeRefusal& refusal) {
        reply_refusal(exchange.response, refusal);
    }
}

struct TreeRoute {
    KnowledgeServices& services;
    // Each bound handler holds a copy of TreeRoute, so this shared_ptr keeps the mount alive for
    // as long as the routes exist.
    std::shared_ptr<const TreeMount> mount;

    KnowledgeRepository& store() const { return services.knowledge; }
    const TreeWords& words() const { return mount->words; }
};

// The collection id when the caller may do `right` with it; empty after a refusal was answered.
std::string allowed(Exchange& exchange, const TreeRoute& route, TreeRight right) {
    // path_part(1) is the collection id captured by the mount's prefix. When allow refuses, it has
    // already written the refusal, so callers only need to return on the empty result.
    auto id = exchange.path_part(1);
    return route.mount->allow(exchange, id, right) ? id : std::string();
}

void list_folders(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::read);
    if (id.empty()) return;
    auto items = nlohmann::json::array();
    for (const auto& folder : route.store().folders(id)) {
        items.push_back(tree_folder_json(folder, route.words()));
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

// A folder_id names one folder, an empty one the top level; without one the mount decides.
void list_items(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::read);
    if (id.empty()) return;
    const auto& request = exchange.request;
    std::vector<KbDocumentRecord> found;
    // Without a folder_id, a mount whose words set unfiltered_list_is_everything lists every item.
    // Otherwise folder_id= (empty) lists the top level and any other value lists that folder.
    if (!request.has_param("folder_id") && route.words().unfiltered_list_is_everything) {
        found = route.store().documents(id);
    } else {
        const auto folder = request.get_param_value("folder_id");
        found = route.store().documents_in(id, folder.empty() ? FolderId() : FolderId(folder));
    }
    auto items = nlohmann::json::array();
    for (const auto& item : found) items.push_back(tree_item_json(item));
    reply_json(exchange.response, 200, {{"items", items}});
}

void download(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::read);
    if (id.empty()) return;
    const auto item = route.store().find_document(id, exchange.path_part(2));
    // An item with no stored file gets the same 404 as an unknown item.
    if (!item || item->stored_name.empty()) {
        return reply_detail(exchange.response, 404, route.words().item_not_found);
    }
    auto bytes =
        route.services.files.read(item->stored_name, static_cast<size_t>(item->size_bytes));
    // An unreadable file throws instead of answering, leaving the error reply to whatever handles
    // exceptions around the route.
    if (!bytes) throw std::runtime_error("a stored document could not be read");
    reply_download(exchange.response, item->filename, std::move(*bytes), item->mime);
}

void create_folder(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::contribute);
    if (id.empty()) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    // The name and parent_id are both read before the ok() check, so one reply carries all their
    // problems together.
    const auto name = folder_name(fields, fields.required_text("name"));
    const auto parent = folder_reference(fields, *body, "parent_id");
    if (!fields.ok()) return fields.reply(exchange.response);
    refusable(exchange, [&] {
        const auto folder = route.store().create_folder(id, parent, name, route.services.clock());
        reply_json(exchange.response, 201, tree_folder_json(folder, route.words()));
    });
}

void rename_folder(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::manage);
    if (id.empty()) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto name = folder_name(fields, fields.required_text("name"));
    if (!fields.ok()) return fields.reply(exchange.response);
    refusable(exchange, [&] {
        // After renaming, the folder is found again in the collection's folder list so the reply
        // shows it as stored.
        const auto folder_id = exchange.path_part(2);
        route.store().rename_folder(id, folder_id, name);
        for (const auto& folder : route.store().folders(id)) {
            if (folder.id == folder_id)
                return reply_json(exchange.response, 200, tree_folder_json(folder, route.words()));
        }
    });
}

void delete_folder(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::manage);
    if (id.empty()) return;
    const auto mode = exchange.request.get_param_value("mode");
    if (mode != "cascade" && mode != "reparent") {
        // A FieldReader over an empty object is used only to give the mode problem the same shape
        // as body problems.
        FieldReader fields(nlohmann::json::object());
        fields.problem("mode", "Input should be 'cascade' or 'reparent'", "enum");
        return fields.reply(exchange.response);
    }
    refusable(exchange, [&] {
        const auto folder_id = exchange.path_part(2);
        if (mode == "cascade") {
            // The rows go first and the stored files after. remove_stored ignores file errors, so
            // a file that is already gone does not fail the delete.
            const auto counts = route.store().delete_folder_with_contents(id, folder_id);
            remove_stored(route.services.files, counts.stored_names);
            return reply_json(exchange.response, 200,
                              {{"deleted_folders", counts.folders},
                               {route.words().deleted_items, counts.documents}});
        }
        const auto counts = route.store().delete_folder_keeping_contents(id, folder_id);
        reply_json(
            exchange.response, 200,
            {{"moved_folders", counts.folders}, {route.words().moved_items, counts.documents}});
    });
}

void move(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::manage);
    if (id.empty()) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto folder_ids = id_list(fields, *body, "folder_ids");
    // The field name for item ids also comes from the mount's words.
    const auto item_ids = id_list(fields, *body, route.words().item_ids.c_str());
    const auto target = folder_reference(fields, *body, "target_folder_id");
    if (!fields.ok()) return fields.reply(exchange.response);
    refusable(exchange, [&] {
        route.store().move(id, folder_ids, item_ids, target);
        reply_json(
            exchange.response, 200,
            {{"moved_folders", folder_ids.size()}, {route.words().moved_items, item_ids.size()}});
    });
}

void delete_item(Exchange& exchange, const TreeRoute& route) {
    const auto id = allowed(exchange, route, TreeRight::manage);
    if (id.empty()) return;
    // No value means no such item. An empty stored name means the item had no file, so nothing is
    // removed from disk.
    const auto stored = route.store().delete_document(id, exchange.path_part(2));
    if (!stored) return reply_detail(exchange.response, 404, route.words().item_not_found);
    if (!stored->empty()) remove_stored(route.services.files, {*stored});
    exchange.response.status = 204;
}

}  // namespace

void remove_stored(const AttachmentFiles& files, const std::vector<std::string>& stored_names) {
    std::error_code ignored;
    // Errors are ignored for each file, so one missing or locked file does not stop the removal of
    // the rest.
    for (const auto& name : stored_names) std::filesystem::remove(files.path_of(name), ignored);
}

void register_tree_routes(Router& router, KnowledgeServices& services,
                          std::shared_ptr<const TreeMount> mount) {
    const TreeRoute route{services, mount};
    // bind copies route into every handler it returns, so the handlers do not depend on this
    // function's locals.
    const auto bind = [route](void (*handler)(Exchange&, const TreeRoute&)) {
        return [route, handler](Exchange& exchange) { handler(exchange, route); };
    };
    const auto& read = mount->read_prefix;
    const auto& change = mount->change_prefix;
    // The items segment comes from the mount's words, so each mount serves its items under its own
    // name.
    const auto items = "/" + mount->words.items;
    router.get(read + "/folders", mount->read_access, bind(list_folders));
    router.get(read + items, mount->read_access, bind(list_items));
    router.get(read + items + "/([^/]+)/download", mount->read_access, bind(download));
    router.post(change + "/folders", mount->change_access, bind(create_folder));
    router.patch(change + "/folders/([^/]+)", mount->change_access, bind(rename_folder));
    router.del(change + "/folders/([^/]+)", mount->change_access, bind(delete_folder));
    router.post(change + "/move", mount->change_access, bind(move));
    router.del(change + items + "/([^/]+)", mount->change_access, bind(delete_item));
    // Uploads go through router.upload and read the body with httplib's ContentReader, so they
    // bypass bind and call upload_tree_batch with the services and mount directly.
    router.upload(change + items, mount->change_access,
                  [route](Exchange& exchange, const httplib::ContentReader& reader) {
                      upload_tree_batch(exchange, reader, route.services, *route.mount);
                  });
}

}  // namespace veyrak::standin
