// The text of a stored document, page by page where the format has pages, cut into passages for
// retrieval.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "store/knowledge_repository.hpp"

namespace veyrak::standin {

struct PageText {
    std::optional<std::int64_t> page;  // 1-based; nothing for formats without pages
    std::string text;
};

// The pages of text, or the reason the document cannot be read, shown to the user as its error.
using DocumentText = std::variant<std::vector<PageText>, std::string>;

// Text, Markdown, code, CSV and HTML as text (HTML without its markup), word-processor documents
// through their paragraphs, PDF page by page.
DocumentText document_text(const std::string& filename, const std::string& mime,
                           const std::string& bytes);

// Passages of at most `limit` bytes, cut at paragraph, then line, then word boundaries; each keeps
// the page it came from.
std::vector<KbPassage> passages(const std::vector<PageText>& pages, size_t limit = 1200);

}  // namespace veyrak::standin
