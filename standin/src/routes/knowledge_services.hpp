// What the knowledge-base routes share: the store, the stored files, the ingestion worker and the
// clock; and the JSON of their records.
#pragma once

#include <nlohmann/json.hpp>

#include "audit/audit_trail.hpp"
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
    AuditTrail* audit = nullptr;  // where searches are recorded; null where a test builds no trail
};

nlohmann::json knowledge_base_json(const KnowledgeBaseRecord& base);

// Answers 404 and returns false when the base does not exist (administrator routes).
bool require_base(Exchange& exchange, KnowledgeRepository& knowledge, const std::string& kb_id);

}  // namespace veyrak::standin
