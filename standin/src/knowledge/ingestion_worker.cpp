// Ingestion one document at a time: parsing reads the stored file into pages of text, embedding
// stores its passages in the index; a failure at either stage is kept as the document's error.
#include "knowledge/ingestion_worker.hpp"

#include "knowledge/document_text.hpp"

namespace veyrak::standin {

namespace {

// Larger stored files are refused at upload, so this only guards memory against a damaged store.
constexpr size_t kMaxReadBytes = 256u << 20;

}  // namespace

IngestionWorker::IngestionWorker(KnowledgeRepository& knowledge, const AttachmentFiles& files,
                                 std::chrono::milliseconds pace)
    : knowledge_(knowledge), files_(files), pace_(pace), thread_([this] { run(); }) {}

IngestionWorker::~IngestionWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    signal_.notify_all();
    thread_.join();
}

void IngestionWorker::wake() {
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    signal_.notify_all();
}

void IngestionWorker::set_pace(std::chrono::milliseconds pace) {
    pace_ = pace;
    wake();
}

bool IngestionWorker::pause() {
    std::unique_lock lock(mutex_);
    signal_.wait_for(lock, pace_.load(), [this] { return stopping_; });
    return !stopping_;
}

void IngestionWorker::run() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stopping_) return;
            woken_ = false;
        }
        std::optional<KbDocumentRecord> next;
        try {
            next = knowledge_.next_in_progress();
            if (next) ingest(*next);
        } catch (const std::exception&) {
            // One unreadable document must not stop the others behind it.
            if (next)
                knowledge_.set_status(next->id, kStatusError,
                                      "The document could not be processed.");
        }
        if (next) continue;
        std::unique_lock lock(mutex_);
        signal_.wait(lock, [this] { return stopping_ || woken_; });
    }
}

void IngestionWorker::ingest(const KbDocumentRecord& document) {
    // Every state lasts one pace, "queued" too, so a watcher sees each of them in turn.
    if (!pause()) return;
    knowledge_.set_status(document.id, kStatusParsing);
    if (!pause()) return;
    const auto bytes = files_.read(document.stored_name, kMaxReadBytes);
    if (!bytes) {
        return knowledge_.set_status(document.id, kStatusError, "The stored file is missing.");
    }
    const auto text = document_text(document.filename, document.mime, *bytes);
    if (const auto* failure = std::get_if<std::string>(&text)) {
        return knowledge_.set_status(document.id, kStatusError, *failure);
    }
    const auto found = passages(std::get<std::vector<PageText>>(text));
    if (found.empty()) {
        return knowledge_.set_status(document.id, kStatusError,
                                     "No text was found in the document.");
    }
    knowledge_.set_status(document.id, kStatusEmbedding);
    if (!pause()) return;
    knowledge_.finish(document.id, found);
}

}  // namespace veyrak::standin
