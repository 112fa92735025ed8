// The preview record of a stored document: its kind, the text form cut at the preview limit, and
// the tables of a spreadsheet.
#pragma once

#include <nlohmann/json.hpp>

#include "preview/document_sources.hpp"

namespace veyrak::standin {

// The text form a preview carries at most.
inline constexpr size_t kPreviewTextBytes = 256 * 1024;
// What is read of an office file or table to build its preview.
inline constexpr size_t kPreviewSourceBytes = 32ULL << 20;

// Throws when the stored bytes cannot be read (a server fault, not the client's).
nlohmann::json preview_record(const StoredDocument& document);

// The stored type, or the usual one of the file's extension when none was stored.
std::string served_mime(const StoredDocument& document);

}  // namespace veyrak::standin
