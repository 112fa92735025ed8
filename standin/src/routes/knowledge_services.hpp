// What the knowledge-base routes share: the store, the stored files, the ingestion worker and the
// clock; and the JSON of their records.
#pragma once

#include <nlohmann/json.hpp>

#include "http/router.hpp"
#include "knowledge/ingestion_worker.hpp"
#include "store/attachment_files.hpp"
#include "store/knowledge_repository.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct KnowledgeServices {
    KnowledgeRepository& knowledge;
    const AttachmentFiles& files;
    IngestionWorker& worker;
    Clock clock;
};

nlohmann::json knowledge_base_json(const KnowledgeBaseRecord& base);
nlohmann::json kb_folder_json(const KbFolderRecord& folder);
nlohmann::json kb_document_json(const KbDocumentRecord& document);

// Answers 404 and returns false when the base does not exist (administrator routes).
bool require_base(Exchange& exchange, KnowledgeRepository& knowledge, const std::string& kb_id);
// Answers 404 for a missing folder, 409 for a name clash and 422 for a move into its own subtree.
void reply_refusal(httplib::Response& response, const KnowledgeRefusal& refusal);

}  // namespace veyrak::standin
