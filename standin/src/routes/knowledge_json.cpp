// The wire form of knowledge-base and tree records and of the store's refusals.
#include "http/json_io.hpp"
#include "routes/knowledge_services.hpp"
#include "routes/tree_routes.hpp"

namespace veyrak::standin {

namespace {

// Turns an absent text into JSON null rather than leaving the key out.
nlohmann::json optional_json(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json knowledge_base_json(const KnowledgeBaseRecord& base) {
    // status is derived from the indexing flag: "indexing" while it is set, "ready" otherwise.
    return {{"id", base.id},
            {"name", base.name},
            {"description", base.description},
            {"status", base.indexing ? "indexing" : "ready"},
            {"document_count", base.document_count},
            {"chunk_count", base.chunk_count}};
}

// The count keys come from words.count. With a count word of document_count, the keys are
// document_count and total_document_count.
nlohmann::json tree_folder_json(const KbFolderRecord& folder, const TreeWords& words) {
    return {{"id", folder.id},
            {"parent_id", optional_json(folder.parent_id)},
            {"name", folder.name},
            {words.count, folder.document_count},
            {"total_" + words.count, folder.total_document_count}};
}

nlohmann::json tree_item_json(const KbDocumentRecord& document) {
    return {{"id", document.id},
            {"folder_id", optional_json(document.folder_id)},
            {"filename", document.filename},
            {"mime", document.mime},
            {"size_bytes", document.size_bytes},
            {"status", document.status},
            {"error", optional_json(document.error)},
            {"skip_reason", optional_json(document.skip_reason)}};
}

// Only existence is checked; no reader rights are consulted.
bool require_base(Exchange& exchange, KnowledgeRepository& knowledge, const std::string& kb_id) {
    if (knowledge.find_base(kb_id)) return true;
    reply_detail(exchange.response, 404, "Knowledge base not found");
    return false;
}

void reply_refusal(httplib::Response& response, const KnowledgeRefusal& refusal) {
    // Each refusal kind maps to its own status (404, 409 or 422), with the refusal's message as
    // the detail.
    switch (refusal.kind()) {
        case KnowledgeRefusal::Kind::not_found:
            return reply_detail(response, 404, refusal.what());
        case KnowledgeRefusal::Kind::name_taken:
            return reply_detail(response, 409, refusal.what());
        case KnowledgeRefusal::Kind::into_own_subtree:
            return reply_detail(response, 422, refusal.what());
    }
}

}  // namespace veyrak::standin
