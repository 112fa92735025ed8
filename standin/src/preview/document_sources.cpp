// Registry of document lookups and the one reader of their bytes.
#include "preview/document_sources.hpp"

#include <fstream>

namespace veyrak::standin {

std::optional<std::string> read_document(const StoredDocument& document, size_t max_bytes) {
    // Bytes held in memory are cut with substr, which returns the whole string when it is shorter
    // than `max_bytes`.
    if (const auto* held = std::get_if<std::string>(&document.bytes)) {
        return held->substr(0, max_bytes);
    }
    std::ifstream file(std::get<std::filesystem::path>(document.bytes), std::ios::binary);
    if (!file) return std::nullopt;
    // The buffer is sized for the largest read, then shrunk to what was read; reaching end of file
    // early is not an error, only a failed open or a bad stream is.
    std::string bytes(max_bytes, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(max_bytes));
    if (file.bad()) return std::nullopt;
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

void DocumentSources::add(const std::string& source, DocumentLookup lookup) {
    // operator[] replaces an existing entry, so the later registration wins.
    lookups_[source] = std::move(lookup);
}

std::optional<StoredDocument> DocumentSources::find(const std::string& source,
                                                    const std::string& user_id,
                                                    const std::string& id) const {
    const auto found = lookups_.find(source);
    // An unregistered source answers like a missing document.
    if (found == lookups_.end()) return std::nullopt;
    return found->second(user_id, id);
}

}  // namespace veyrak::standin
