// Knowledge bases, their folders and documents, and the passages retrieval searches, as plain
// records. Every folder and document id is read together with its base, so an id of another base is
// as absent as a missing one; rules that span folders and documents run in one transaction here.
// A project's files are a collection of this store too: the folder, document and search calls take
// any collection id, while the base calls (lists, find_base, may_read) see knowledge bases only.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct KnowledgeBaseRecord {
    std::string id;
    std::string name;
    std::string description;
    std::int64_t document_count = 0;  // documents that were taken in (refused files not counted)
    std::int64_t chunk_count = 0;
    bool indexing = false;  // a document is still queued, parsing or embedding
};

struct KbFolderRecord {
    std::string id;
    std::optional<std::string> parent_id;
    std::string name;
    std::int64_t document_count = 0;        // directly inside
    std::int64_t total_document_count = 0;  // inside it and every subfolder
};

inline constexpr const char* kStatusQueued = "queued";
inline constexpr const char* kStatusParsing = "parsing";
inline constexpr const char* kStatusEmbedding = "embedding";
inline constexpr const char* kStatusReady = "ready";
inline constexpr const char* kStatusError = "error";
inline constexpr const char* kStatusSkipped = "skipped";

struct KbDocumentRecord {
    std::string id;
    std::string kb_id;
    std::optional<std::string> folder_id;
    std::string filename;
    std::string mime;
    std::int64_t size_bytes = 0;
    std::string stored_name;  // empty for a refused file
    std::string status;
    std::optional<std::string> error;
    std::optional<std::string> skip_reason;
};

struct KbPassage {
    std::string text;
    std::optional<std::int64_t> page;
};

struct KbHit {
    std::string document_id;
    std::string filename;
    std::string path;  // folder names from the top, joined by "/"
    std::optional<std::int64_t> page;
    double score = 0;  // 0..1, higher is better
    std::string text;
};

// Why a folder or move request was refused; the routes map each kind to an answer.
class KnowledgeRefusal : public std::runtime_error {
  public:
    enum class Kind { not_found, name_taken, into_own_subtree };
    KnowledgeRefusal(Kind kind, const std::string& detail)
        : std::runtime_error(detail), kind_(kind) {}
    Kind kind() const { return kind_; }

  private:
    Kind kind_;
};

struct FolderDeleteCounts {
    std::int64_t folders = 0;
    std::int64_t documents = 0;
    std::vector<std::string> stored_names;  // files to remove once the transaction committed
};

// A top-level location: no folder.
using FolderId = std::optional<std::string>;

class KnowledgeRepository {
  public:
    explicit KnowledgeRepository(Database& database) : database_(database) {}

    KnowledgeBaseRecord create_base(const std::string& name, const std::string& description,
                                    Milliseconds now);
    // A collection that belongs to something else (owner_kind "project"); its id.
    std::string create_owned_collection(const std::string& owner_kind, const std::string& name,
                                        Milliseconds now);
    // The stored names of every document of the collection, for removal after it is deleted.
    std::vector<std::string> stored_names(const std::string& kb_id);
    void set_readers(const std::string& kb_id, const std::vector<std::string>& user_ids);
    // The bases the user's role grants (every base for an administrator role) and those the user
    // was made a reader of; in creation order. Grants are read on every call, so a changed role
    // takes effect on the next request.
    std::vector<KnowledgeBaseRecord> readable_bases(const std::string& user_id);
    std::optional<KnowledgeBaseRecord> find_base(const std::string& kb_id);
    bool may_read(const std::string& kb_id, const std::string& user_id);

    std::vector<KbFolderRecord> folders(const std::string& kb_id);
    // Throws KnowledgeRefusal: parent not in the base, or a sibling with the same name.
    KbFolderRecord create_folder(const std::string& kb_id, const FolderId& parent_id,
                                 const std::string& name, Milliseconds now);
    void rename_folder(const std::string& kb_id, const std::string& folder_id,
                       const std::string& name);
    // The folder, its subfolders and their documents.
    FolderDeleteCounts delete_folder_with_contents(const std::string& kb_id,
                                                   const std::string& folder_id);
    // The folder alone; its subfolders and documents move to its parent (counts are of those).
    FolderDeleteCounts delete_folder_keeping_contents(const std::string& kb_id,
                                                      const std::string& folder_id);
    // All or nothing: every id must be in the base and no folder may go into its own subtree.
    void move(const std::string& kb_id, const std::vector<std::string>& folder_ids,
              const std::vector<std::string>& document_ids, const FolderId& target);
    // The folder reached by walking `names` down from `root`, creating what is missing; a name
    // matches an existing sibling regardless of case.
    FolderId ensure_path(const std::string& kb_id, const FolderId& root,
                         const std::vector<std::string>& names, Milliseconds now);
    bool folder_exists(const std::string& kb_id, const std::string& folder_id);

    // Every document of the base, or those directly in one folder (nullopt = top level).
    std::vector<KbDocumentRecord> documents(const std::string& kb_id);
    std::vector<KbDocumentRecord> documents_in(const std::string& kb_id, const FolderId& folder);
    std::optional<KbDocumentRecord> find_document(const std::string& kb_id, const std::string& id);
    // For the viewer, which knows only the document id.
    std::optional<KbDocumentRecord> find_document(const std::string& id);
    // Fills in id.
    KbDocumentRecord add_document(KbDocumentRecord record, Milliseconds now);
    // The stored name of the removed document (its passages go with it), or nothing when absent.
    std::optional<std::string> delete_document(const std::string& kb_id, const std::string& id);

    // The oldest document still in progress, to be worked on next (also after a restart).
    std::optional<KbDocumentRecord> next_in_progress();
    // Does nothing when the document was removed meanwhile.
    void set_status(const std::string& id, const std::string& status,
                    const std::optional<std::string>& error = std::nullopt);
    // Replaces the passages and marks the document ready, unless it was removed meanwhile.
    void finish(const std::string& id, const std::vector<KbPassage>& passages);

    // Best first; the query's words are looked up as plain terms, never as search syntax.
    std::vector<KbHit> search(const std::string& kb_id, const std::string& query, int top_k);
    // The same over every base the user may read, best first across them.
    std::vector<KbHit> search_readable(const std::string& user_id, const std::string& query,
                                       int top_k);
    std::string folder_path(const std::string& kb_id, const FolderId& folder_id);

    // Every base and what it holds; the stored names of the removed documents.
    std::vector<std::string> delete_all();

  private:
    Database& database_;
};

}  // namespace veyrak::standin
