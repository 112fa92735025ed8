// Knowledge bases: the list, the passage search, the ingest limits, and the base's folder tree,
// which members read and administrators change. A base the caller's role does not grant (and that
// was not shared with the caller) answers 403 everywhere, one that does not exist 404.
#include "http/json_io.hpp"
#include "knowledge/ingest_limits.hpp"
#include "routes/access_gate.hpp"
#include "routes/knowledge_services.hpp"
#include "routes/routes.hpp"
#include "routes/tree_routes.hpp"

namespace veyrak::standin {

namespace {

constexpr int kDefaultTopK = 8;
// top_k defaults to 8 when the body leaves it out, and must stay within 1 to 50 when given.
constexpr int kMaxTopK = 50;

bool may_read(Exchange& exchange, KnowledgeRepository& knowledge, const std::string& kb_id) {
    // Permission is asked first. Only when it is refused does find_base decide between 404 for a
    // missing base and 403 for one the caller may not read.
    if (knowledge.may_read(kb_id, exchange.caller->user.id)) return true;
    if (!knowledge.find_base(kb_id)) {
        reply_detail(exchange.response, 404, "Knowledge base not found");
        return false;
    }
    reply_detail(exchange.response, 403, "You may not read this knowledge base.");
    return false;
}

void list_bases(Exchange& exchange, KnowledgeRepository& knowledge) {
    auto items = nlohmann::json::array();
    // Only bases the caller may read are listed.
    for (const auto& base : knowledge.readable_bases(exchange.caller->user.id)) {
        items.push_back(knowledge_base_json(base));
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

void search(Exchange& exchange, KnowledgeServices& services) {
    auto& knowledge = services.knowledge;
    const auto kb_id = exchange.path_part(1);
    if (!may_read(exchange, knowledge, kb_id)) return;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto query = fields.required_text("query");
    int top_k = kDefaultTopK;
    if (const auto given = body->find("top_k"); given != body->end()) {
        // Only JSON integers pass: 8.5 and "8" are refused, as are 0 and 51.
        if (!given->is_number_integer() || *given < 1 || *given > kMaxTopK) {
            fields.problem("top_k", "Input should be between 1 and " + std::to_string(kMaxTopK),
                           "range");
        } else {
            top_k = given->get<int>();
        }
    }
    if (!fields.ok()) return fields.reply(exchange.response);
    // The search runs only after every field check has passed.
    const auto hits = knowledge.search(kb_id, query, top_k);
    // The audit entry carries the query text and the hit count; when no trail is set, nothing is
    // recorded.
    if (services.audit) {
        services.audit->record("kb_search", &exchange.caller->user,
                               "Searched a knowledge base for \"" + query + "\"",
                               {{"kb_id", kb_id}, {"query", query}, {"results", hits.size()}});
    }
    auto items = nlohmann::json::array();
    for (const auto& hit : hits) {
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

// Members read a base their role grants or that was shared with them; only administrators change
// one.
std::shared_ptr<const TreeMount> knowledge_mount(KnowledgeRepository& knowledge) {
    auto mount = std::make_shared<TreeMount>();
    mount->read_prefix = "/kb/([^/]+)";
    mount->change_prefix = "/admin/kb/([^/]+)";
    mount->read_access = Access::member;
    mount->change_access = Access::administrator;
    mount->words = {"documents",
                    "document_ids",
                    "document_count",
                    "deleted_documents",
                    "moved_documents",
                    "Document not found",
                    true};
    // Reading needs the reader check. Changing needs only that the base exists, on routes mounted
    // with administrator access.
    mount->allow = [&knowledge](Exchange& exchange, const std::string& kb_id, TreeRight right) {
        return right == TreeRight::read ? may_read(exchange, knowledge, kb_id)
                                        : require_base(exchange, knowledge, kb_id);
    };
    return mount;
}

}  // namespace

DocumentLookup knowledge_documents(const KnowledgeServices& knowledge) {
    return [&knowledge](const std::string& user_id,
                        const std::string& id) -> std::optional<StoredDocument> {
        const auto document = knowledge.knowledge.find_document(id);
        // A missing document, one without a stored file and one the user may not read all give
        // nullopt, so a caller cannot tell them apart.
        if (!document || document->stored_name.empty() ||
            !knowledge.knowledge.may_read(document->kb_id, user_id)) {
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
    router.post("/kb/([^/]+)/search", Access::member,
                [&services](Exchange& exchange) { search(exchange, services); });
    router.get("/ingest/limits", Access::member, [](Exchange& exchange) {
        reply_json(exchange.response, 200, ingest_limits_json(ingest_limits()));
    });
    // The tree routes receive the shared mount built above, with its prefixes, access levels and
    // allow check.
    register_tree_routes(router, services, knowledge_mount(knowledge));
}

}  // namespace veyrak::standin
