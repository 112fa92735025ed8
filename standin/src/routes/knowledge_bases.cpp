// What members read of knowledge bases: the list, folders, documents, downloads, the passage
// search and the ingest limits. A base the caller may not read answers 403 everywhere, one that
// does not exist 404.
#include "http/json_io.hpp"
#include "knowledge/ingest_limits.hpp"
#include "routes/access_gate.hpp"
#include "routes/download_reply.hpp"
#include "routes/knowledge_services.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

constexpr int kDefaultTopK = 8;
constexpr int kMaxTopK = 50;

bool may_read(Exchange& exchange, KnowledgeRepository& knowledge, const std::string& kb_id) {
    const auto& user = exchange.caller->user;
    if (knowledge.may_read(kb_id, user.id, user.role.is_admin)) return true;
    if (!knowledge.find_base(kb_id)) {
        reply_detail(exchange.response, 404, "Knowledge base not found");
        return false;
    }
    reply_detail(exchange.response, 403, "You may not read this knowledge base.");
    return false;
}

void list_bases(Exchange& exchange, KnowledgeRepository& knowledge) {
    const auto& user = exchange.caller->user;
    auto items = nlohmann::json::array();
    for (const auto& base : knowledge.readable_bases(user.id, user.role.is_admin)) {
        items.push_back(knowledge_base_json(base));
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

void list_folders(Exchange& exchange, KnowledgeRepository& knowledge) {
    const auto kb_id = exchange.path_part(1);
    if (!may_read(exchange, knowledge, kb_id)) return;
    auto items = nlohmann::json::array();
    for (const auto& folder : knowledge.folders(kb_id)) items.push_back(kb_folder_json(folder));
    reply_json(exchange.response, 200, {{"items", items}});
}

// Without folder_id every document of the base; with an empty one the top level.
void list_documents(Exchange& exchange, KnowledgeRepository& knowledge) {
    const auto kb_id = exchange.path_part(1);
    if (!may_read(exchange, knowledge, kb_id)) return;
    const auto& request = exchange.request;
    std::vector<KbDocumentRecord> documents;
    if (!request.has_param("folder_id")) {
        documents = knowledge.documents(kb_id);
    } else {
        const auto folder = request.get_param_value("folder_id");
        documents = knowledge.documents_in(kb_id, folder.empty() ? FolderId() : FolderId(folder));
    }
    auto items = nlohmann::json::array();
    for (const auto& document : documents) items.push_back(kb_document_json(document));
    reply_json(exchange.response, 200, {{"items", items}});
}

void search(Exchange& exchange, KnowledgeRepository& knowledge) {
    const auto kb_id = exchange.path_part(1);
    if (!may_read(exchange, knowledge, kb_id)) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto query = fields.required_text("query");
    int top_k = kDefaultTopK;
    if (const auto given = body->find("top_k"); given != body->end()) {
        if (!given->is_number_integer() || *given < 1 || *given > kMaxTopK) {
            fields.problem("top_k", "Input should be between 1 and " + std::to_string(kMaxTopK),
                           "range");
        } else {
            top_k = given->get<int>();
        }
    }
    if (!fields.ok()) return fields.reply(exchange.response);
    auto items = nlohmann::json::array();
    for (const auto& hit : knowledge.search(kb_id, query, top_k)) {
        items.push_back({{"document_id", hit.document_id},
                         {"filename", hit.filename},
                         {"path", hit.path},
                         {"page", hit.page ? nlohmann::json(*hit.page) : nlohmann::json(nullptr)},
                         {"score", hit.score},
                         {"text", hit.text}});
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

std::string download_path(const KbDocumentRecord& document) {
    return std::string(kApiPrefix) + "/kb/" + document.kb_id + "/documents/" + document.id +
           "/download";
}

void download(Exchange& exchange, const KnowledgeServices& services) {
    const auto kb_id = exchange.path_part(1);
    if (!may_read(exchange, services.knowledge, kb_id)) return;
    const auto document = services.knowledge.find_document(kb_id, exchange.path_part(2));
    if (!document || document->stored_name.empty()) {
        return reply_detail(exchange.response, 404, "Document not found");
    }
    auto bytes =
        services.files.read(document->stored_name, static_cast<size_t>(document->size_bytes));
    if (!bytes) throw std::runtime_error("a stored document could not be read");
    reply_download(exchange.response, document->filename, std::move(*bytes), document->mime);
}

}  // namespace

DocumentLookup knowledge_documents(const KnowledgeServices& knowledge, Services& services) {
    return [&knowledge, &services](const std::string& user_id,
                                   const std::string& id) -> std::optional<StoredDocument> {
        const auto document = knowledge.knowledge.find_document(id);
        const auto user = services.users.find_by_id(user_id);
        if (!document || !user || document->stored_name.empty() ||
            !knowledge.knowledge.may_read(document->kb_id, user_id, user->role.is_admin)) {
            return std::nullopt;
        }
        return StoredDocument{document->filename,
                              document->mime,
                              document->filename,
                              document->size_bytes,
                              knowledge.files.path_of(document->stored_name),
                              download_path(*document)};
    };
}

void register_knowledge_base_routes(Router& router, KnowledgeServices& services) {
    auto& knowledge = services.knowledge;
    router.get("/kb", Access::member,
               [&knowledge](Exchange& exchange) { list_bases(exchange, knowledge); });
    router.get("/kb/([^/]+)/folders", Access::member,
               [&knowledge](Exchange& exchange) { list_folders(exchange, knowledge); });
    router.get("/kb/([^/]+)/documents", Access::member,
               [&knowledge](Exchange& exchange) { list_documents(exchange, knowledge); });
    router.get("/kb/([^/]+)/documents/([^/]+)/download", Access::member,
               [&services](Exchange& exchange) { download(exchange, services); });
    router.post("/kb/([^/]+)/search", Access::member,
                [&knowledge](Exchange& exchange) { search(exchange, knowledge); });
    router.get("/ingest/limits", Access::member, [](Exchange& exchange) {
        reply_json(exchange.response, 200, ingest_limits_json(ingest_limits()));
    });
}

}  // namespace veyrak::standin
