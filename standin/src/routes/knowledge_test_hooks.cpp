// Test hooks for knowledge bases: make a base with its readers (named by username), change the
// readers, remove every base, and set how long each ingestion stage lasts.
#include "http/json_io.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Upper end for pace_ms; 0 is the lowest value allowed.
constexpr int kMaxPaceMs = 60'000;

// The user ids of the usernames in `field`, or nothing after answering 422 for a wrong list or an
// unknown name.
std::optional<std::vector<std::string>> reader_ids(Exchange& exchange, const nlohmann::json& body,
                                                   const char* field, Services& services) {
    std::vector<std::string> ids;
    const auto names = body.find(field);
    // A missing field yields an empty list, not a problem.
    if (names == body.end()) return ids;
    FieldReader fields(body);
    // A non-array adds one problem, and the loop below then runs over an empty array.
    if (!names->is_array())
        fields.problem(field, "Input should be a list of usernames", "list_type");
    for (const auto& name : names->is_array() ? *names : nlohmann::json::array()) {
        // A non-string name counts as unknown. The first unknown name stops the loop with one
        // problem, and the ids gathered so far are discarded by the reply.
        const auto user = name.is_string()
                              ? services.users.find_by_username(name.get<std::string>())
                              : std::nullopt;
        if (!user) {
            fields.problem(field, "Unknown username", "value_error");
            break;
        }
        ids.push_back(user->id);
    }
    if (!fields.ok()) {
        fields.reply(exchange.response);
        return std::nullopt;
    }
    return ids;
}

void create_base(Exchange& exchange, KnowledgeServices& knowledge, Services& services) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto name = fields.required_text("name");
    const auto description = fields.optional_text("description").value_or("");
    if (!fields.ok()) return fields.reply(exchange.response);
    // Readers are resolved before the base is created, so an unknown username leaves no base
    // behind.
    const auto readers = reader_ids(exchange, *body, "readers", services);
    if (!readers) return;
    const auto base = knowledge.knowledge.create_base(name, description, knowledge.clock());
    knowledge.knowledge.set_readers(base.id, *readers);
    reply_json(exchange.response, 201, knowledge_base_json(base));
}

void set_readers(Exchange& exchange, KnowledgeServices& knowledge, Services& services) {
    // The body is parsed before the base is checked, so malformed JSON answers before any 404.
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    const auto kb_id = exchange.path_part(1);
    if (!require_base(exchange, knowledge.knowledge, kb_id)) return;
    // A body without readers passes an empty list to set_readers.
    const auto readers = reader_ids(exchange, *body, "readers", services);
    if (!readers) return;
    knowledge.knowledge.set_readers(kb_id, *readers);
    exchange.response.status = 204;
}

void remove_all(Exchange& exchange, KnowledgeServices& knowledge) {
    std::error_code ignored;
    // delete_all returns the stored file names, and each file is then removed with failures
    // ignored through the error_code.
    for (const auto& name : knowledge.knowledge.delete_all()) {
        std::filesystem::remove(knowledge.files.path_of(name), ignored);
    }
    exchange.response.status = 204;
}

void set_pace(Exchange& exchange, KnowledgeServices& knowledge) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    const auto pace = body->find("pace_ms");
    // pace_ms must be a JSON integer from 0 to 60000. A missing value, 1.5 or 60001 all get the
    // same range problem; a valid 250 sets a 250 ms pace.
    if (pace == body->end() || !pace->is_number_integer() || *pace < 0 || *pace > kMaxPaceMs) {
        FieldReader fields(*body);
        fields.problem("pace_ms", "Input should be between 0 and 60000", "range");
        return fields.reply(exchange.response);
    }
    knowledge.worker.set_pace(std::chrono::milliseconds(pace->get<int>()));
    exchange.response.status = 204;
}

}  // namespace

void register_knowledge_test_hook_routes(Router& router, KnowledgeServices& knowledge,
                                         Services& services) {
    // Each hook is wrapped by guarded_test_hook and registered with capability access. knowledge
    // and services are held by reference, so both must outlive the router.
    router.post("/_test/kb", Access::capability,
                guarded_test_hook([&knowledge, &services](Exchange& exchange) {
                    create_base(exchange, knowledge, services);
                }));
    router.put("/_test/kb/([^/]+)/readers", Access::capability,
               guarded_test_hook([&knowledge, &services](Exchange& exchange) {
                   set_readers(exchange, knowledge, services);
               }));
    router.post(
        "/_test/kb/reset", Access::capability,
        guarded_test_hook([&knowledge](Exchange& exchange) { remove_all(exchange, knowledge); }));
    router.put(
        "/_test/ingestion", Access::capability,
        guarded_test_hook([&knowledge](Exchange& exchange) { set_pace(exchange, knowledge); }));
}

}  // namespace veyrak::standin
