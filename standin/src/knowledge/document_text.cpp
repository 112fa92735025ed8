// Reading documents for the index. PDF pages go through poppler, which keeps the page each passage
// came from; everything else becomes one page-less text.
#include "knowledge/document_text.hpp"

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-page.h>

#include <algorithm>
#include <memory>

#include "preview/file_formats.hpp"
#include "preview/office_files.hpp"

namespace veyrak::standin {

namespace {

// Only the text side is lowercased, so `word` must already be lowercase. A word that would run
// past the end never matches.
bool iequals_at(const std::string& text, size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i]) return false;
    }
    return true;
}

void append_entity(std::string& out, const std::string& html, size_t& at) {
    // Only these six entities are decoded. Any other named or numeric reference keeps its text.
    static const std::pair<std::string_view, std::string_view> kEntities[] = {
        {"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
        {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
    for (const auto& [entity, text] : kEntities) {
        if (html.compare(at, entity.size(), entity) == 0) {
            out += text;
            at += entity.size();
            return;
        }
    }
    // An unknown entity keeps its '&' and scanning resumes just after it, so "&copy;" stays
    // "&copy;".
    out += '&';
    ++at;
}

// Markup dropped (with the contents of script and style), block ends as line breaks, the common
// entities decoded.
std::string html_text(const std::string& html) {
    std::string out;
    size_t at = 0;
    while (at < html.size()) {
        if (html[at] == '&') {
            append_entity(out, html, at);
            continue;
        }
        if (html[at] != '<') {
            out += html[at++];
            continue;
        }
        // Inside script or style, the scan jumps to the next "</". The closing tag is then dropped
        // by the tag handling below, so "<script>x</script>y" yields "y".
        for (const std::string_view hidden : {"script", "style"}) {
            if (iequals_at(html, at + 1, hidden)) {
                const auto end = html.find("</", at + 1);
                at = end == std::string::npos ? html.size() : end;
                break;
            }
        }
        const auto close = html.find('>', at);
        // An unclosed tag ends the scan, and any text after it is lost.
        if (close == std::string::npos) break;
        // "/h" also matches </head> and </html> along with the heading ends; "br" covers <br> and
        // <br/>.
        const bool block = iequals_at(html, at + 1, "/p") || iequals_at(html, at + 1, "br") ||
                           iequals_at(html, at + 1, "/h") || iequals_at(html, at + 1, "/li") ||
                           iequals_at(html, at + 1, "/tr") || iequals_at(html, at + 1, "/div");
        if (block) out += "\n\n";
        at = close + 1;
    }
    return out;
}

// Any NUL byte marks the content as binary.
bool looks_like_text(const std::string& bytes) {
    return bytes.find('\0') == std::string::npos;
}

bool blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isspace(c) != 0; });
}

DocumentText pdf_pages(const std::string& bytes) {
    // The bytes are copied into a vector<char> because load_from_data takes a pointer to one.
    std::vector<char> data(bytes.begin(), bytes.end());
    std::unique_ptr<poppler::document> document(poppler::document::load_from_data(&data));
    if (!document) return std::string("The PDF could not be read.");
    if (document->is_locked()) return std::string("The PDF is protected by a password.");
    std::vector<PageText> pages;
    for (int index = 0; index < document->pages(); ++index) {
        std::unique_ptr<poppler::page> page(document->create_page(index));
        // A page that cannot be created is skipped, but numbering follows the index, so later
        // pages keep their true numbers.
        if (!page) continue;
        const auto utf8 = page->text().to_utf8();
        std::string text(utf8.begin(), utf8.end());
        // Blank pages are dropped: if page 3 of 5 is blank, the result holds pages 1, 2, 4 and 5.
        if (!blank(text)) pages.push_back({index + 1, std::move(text)});
    }
    return pages;
}

DocumentText single_page(std::string text) {
    std::vector<PageText> pages;
    // Blank text gives an empty page list, not an error message.
    if (!blank(text)) pages.push_back({std::nullopt, std::move(text)});
    return pages;
}

// The last boundary in text[from, from + limit) that is worth cutting at, or the limit itself.
size_t cut_point(const std::string& text, size_t from, size_t limit) {
    const auto end = std::min(text.size(), from + limit);
    // When the rest of the text fits within the limit, all of it is taken.
    if (end == text.size()) return end;
    for (const std::string_view boundary : {"\n\n", "\n", " "}) {
        // Searching back from end - boundary.size() keeps the whole boundary inside the window,
        // and at > from keeps every cut past `from`. With a limit of 1200, from 0 and "\n\n" at
        // 900, the cut falls at 902, where the next passage starts.
        const auto at = text.rfind(boundary, end - boundary.size());
        if (at != std::string::npos && at > from) return at + boundary.size();
    }
    // No boundary: step back off continuation bytes, so a character stays whole.
    auto at = end;
    while (at > from + 1 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    return at;
}

std::string trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks yields an empty string, and passages() skips it.
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

}  // namespace

DocumentText document_text(const std::string& filename, const std::string& mime,
                           const std::string& bytes) {
    // The format reported for the name and type decides how the bytes are read.
    switch (file_type(filename, mime).format) {
        case FileFormat::pdf:
            return pdf_pages(bytes);
        case FileFormat::docx: {
            const auto html = docx_to_html(bytes);
            // A word-processor file that cannot be converted yields an error message instead of
            // pages.
            if (!html) return std::string("The document could not be read.");
            return single_page(html_text(*html));
        }
        case FileFormat::html:
            return single_page(html_text(bytes));
        case FileFormat::image:
        case FileFormat::xlsx:
            // Images and spreadsheets are refused before the text test, whatever their bytes hold.
            return std::string("This kind of file cannot be indexed.");
        default:
            // Any other file without a NUL byte is read whole as one text.
            if (!looks_like_text(bytes)) return std::string("This kind of file cannot be indexed.");
            return single_page(bytes);
    }
}

std::vector<KbPassage> passages(const std::vector<PageText>& pages, size_t limit) {
    std::vector<KbPassage> found;
    for (const auto& page : pages) {
        // Each page is cut on its own, so no passage spans two pages. Every cut lies past `from`,
        // so the loop advances.
        for (size_t from = 0; from < page.text.size();) {
            const auto to = cut_point(page.text, from, limit);
            auto text = trimmed(page.text.substr(from, to - from));
            // The cut part is trimmed, and parts holding only blanks are dropped.
            if (!text.empty()) found.push_back({std::move(text), page.page});
            from = to;
        }
    }
    return found;
}

}  // namespace veyrak::standin
