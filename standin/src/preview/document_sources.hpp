// Where the documents the viewer can show are kept: each resource that holds documents ("files",
// "attachments", "artifacts", …) registers a lookup under its source name, so the preview, raw and
// ticket routes serve every resource the same way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace veyrak::standin {

// One stored document as the previews see it.
struct StoredDocument {
    std::string filename;
    std::string mime;   // empty: guessed from the file name
    std::string title;  // empty: the viewer falls back to the file name
    std::int64_t size_bytes = 0;
    // The bytes themselves when the resource keeps them in the database, else the file holding
    // them.
    std::variant<std::string, std::filesystem::path> bytes;
    // Where the client downloads the stored file, with the API prefix.
    std::string download_path;
};

// At most `max_bytes` of the document's bytes, or nothing when its file cannot be read.
std::optional<std::string> read_document(const StoredDocument& document, size_t max_bytes);

// Finds a document by id for the requesting user; another user's document is as absent as a
// missing one.
using DocumentLookup =
    std::function<std::optional<StoredDocument>(const std::string& user_id, const std::string& id)>;

class DocumentSources {
  public:
    // A source registered twice keeps the later lookup.
    void add(const std::string& source, DocumentLookup lookup);
    // Nothing for an unknown source as for an unknown id.
    std::optional<StoredDocument> find(const std::string& source, const std::string& user_id,
                                       const std::string& id) const;

  private:
    std::map<std::string, DocumentLookup> lookups_;
};

}  // namespace veyrak::standin
