// The background worker that takes uploaded documents through parsing and embedding into the
// index, one at a time in upload order. Work left unfinished by a stop is picked up again by the
// next start, because the state lives in the database.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "store/attachment_files.hpp"
#include "store/knowledge_repository.hpp"

namespace veyrak::standin {

class IngestionWorker {
  public:
    // `pace`: how long each of the two stages lasts at least, so people (and tests) can watch the
    // states change.
    IngestionWorker(KnowledgeRepository& knowledge, const AttachmentFiles& files,
                    std::chrono::milliseconds pace);
    ~IngestionWorker();
    IngestionWorker(const IngestionWorker&) = delete;
    IngestionWorker& operator=(const IngestionWorker&) = delete;

    // New work is waiting.
    void wake();
    void set_pace(std::chrono::milliseconds pace);
    std::chrono::milliseconds pace() const { return pace_; }

  private:
    void run();
    void ingest(const KbDocumentRecord& document);
    // False when the worker is stopping.
    bool pause();

    KnowledgeRepository& knowledge_;
    const AttachmentFiles& files_;
    std::atomic<std::chrono::milliseconds> pace_;
    std::mutex mutex_;
    std::condition_variable signal_;
    bool woken_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace veyrak::standin
