// Builds preview records by format; office files and tables are converted here, everything with a
// text form is cut at a whole character.
#include "preview/preview_record.hpp"

#include <stdexcept>

#include "preview/file_formats.hpp"
#include "preview/office_files.hpp"

namespace veyrak::standin {

namespace {

// Reads at most max_bytes of the stored file. A failed read becomes a runtime_error that
// preview_record lets escape, so the caller answers it as a server fault rather than as a bad
// file.
std::string read_or_throw(const StoredDocument& document, size_t max_bytes) {
    auto bytes = read_document(document, max_bytes);
    if (!bytes) throw std::runtime_error("a stored document could not be read");
    return std::move(*bytes);
}

// Cut at a character boundary so the text form never ends in half a character.
std::string whole_characters(std::string text) {
    // Walks back over trailing continuation bytes (10xxxxxx) and reads the lead byte before them
    // to learn the sequence length. If fewer bytes remain than that length, the whole sequence is
    // dropped. Example: a text ending E2 82 stops with start at the 82, so the lead E2 asks for 3
    // bytes while only 2 remain, and both are removed. Text that is only continuation bytes is
    // returned unchanged.
    size_t start = text.size();
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) {
        const auto lead = static_cast<unsigned char>(text[start - 1]);
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (text.size() - (start - 1) < length) text.resize(start - 1);
    }
    return text;
}

// The first `limit` bytes of text, whole characters only; `truncated` says whether anything was
// cut.
std::string cut_text(std::string text, bool& truncated) {
    // `truncated` is overwritten here, not combined with an earlier value. After the resize,
    // whole_characters may remove up to three more bytes, so a cut text can end slightly under
    // kPreviewTextBytes.
    truncated = text.size() > kPreviewTextBytes;
    if (truncated) text.resize(kPreviewTextBytes);
    return whole_characters(std::move(text));
}

// ORs each sheet's flag into `truncated` and never clears it, so a true set by the caller
// survives. Every cell is trimmed to whole characters, and each sheet becomes an object with its
// name, rows and own flag.
nlohmann::json tables_json(const std::vector<SheetTable>& sheets, bool& truncated) {
    auto tables = nlohmann::json::array();
    for (const auto& sheet : sheets) {
        truncated = truncated || sheet.truncated;
        auto rows = nlohmann::json::array();
        for (const auto& row : sheet.rows) {
            auto cells = nlohmann::json::array();
            for (const auto& cell : row) cells.push_back(whole_characters(cell));
            rows.push_back(std::move(cells));
        }
        tables.push_back(
            {{"name", sheet.name}, {"rows", std::move(rows)}, {"truncated", sheet.truncated}});
    }
    return tables;
}

// Drops the last extension only. "data.csv" gives "data" and "a.b.csv" gives "a.b". A leading dot
// is not an extension, so ".env" stays ".env".
std::string stem(const std::string& filename) {
    const auto dot = filename.rfind('.');
    return dot == std::string::npos || dot == 0 ? filename : filename.substr(0, dot);
}

// Text that is not valid UTF-8 cannot travel in JSON; such files are offered for download instead.
// A sequence cut by the end of what was read counts as valid only when the file goes on after it.
bool valid_utf8(const std::string& text, bool cut) {
    // Reads the sequence length from the lead byte's bit pattern: 0xxxxxxx is 1, 110xxxxx is 2,
    // 1110xxxx is 3 and 11110xxx is 4. A continuation byte or 0xF8 and above in lead position
    // gives 0 and fails. Each following byte must then be a continuation byte.
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80         ? 1
                              : (lead >> 5) == 6  ? 2
                              : (lead >> 4) == 14 ? 3
                              : (lead >> 3) == 30 ? 4
                                                  : 0;
        if (length == 0) return false;
        if (i + length > text.size()) return cut;  // a cut tail is dropped later
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

}  // namespace

std::string served_mime(const StoredDocument& document) {
    return file_type(document.filename, document.mime).mime;
}

// Starts from the fields every preview carries, then adds content or tables by format. A format
// whose bytes cannot be used falls back to unsupported, and kind and truncated are set last from
// that final state.
nlohmann::json preview_record(const StoredDocument& document) {
    const auto type = file_type(document.filename, document.mime);
    auto format = type.format;
    bool truncated = false;
    nlohmann::json record{{"title", document.title},
                          {"filename", document.filename},
                          {"size_bytes", document.size_bytes},
                          {"mime", type.mime},
                          {"download_url", document.download_path}};
    switch (format) {
        case FileFormat::markdown:
        case FileFormat::html:
        case FileFormat::text:
        case FileFormat::code:
        case FileFormat::json: {
            // Reads a few bytes past the preview limit so that cut_text sees a longer file as
            // longer than the limit and reports truncation.
            auto text = read_or_throw(document, kPreviewTextBytes + 4);
            // `cut` is true when fewer bytes were read than the stored size, so an incomplete
            // final sequence caused by the read limit is not a reason to refuse the file.
            if (!valid_utf8(text, static_cast<std::int64_t>(text.size()) < document.size_bytes)) {
                format = FileFormat::unsupported;
                break;
            }
            record["content"] = cut_text(std::move(text), truncated);
            if (type.language) record["language"] = *type.language;
            break;
        }
        case FileFormat::docx: {
            // The whole office file, up to the source limit, is converted first. Only the
            // resulting HTML is cut to the preview text limit.
            const auto html = docx_to_html(read_or_throw(document, kPreviewSourceBytes));
            if (!html) {
                format = FileFormat::unsupported;
                break;
            }
            record["content"] = cut_text(*html, truncated);
            break;
        }
        case FileFormat::csv:
        case FileFormat::tsv: {
            const auto text = read_or_throw(document, kPreviewSourceBytes);
            const char delimiter = format == FileFormat::csv ? ',' : '\t';
            record["tables"] =
                tables_json({parse_delimited(text, delimiter, stem(document.filename))}, truncated);
            // The parsed rows can be complete while the source itself was cut at
            // kPreviewSourceBytes. In that case the record is marked truncated as well.
            truncated = truncated || static_cast<size_t>(document.size_bytes) > kPreviewSourceBytes;
            break;
        }
        case FileFormat::xlsx: {
            // Here truncated comes only from the sheets' own flags, which xlsx_sheets sets.
            const auto sheets = xlsx_sheets(read_or_throw(document, kPreviewSourceBytes));
            if (!sheets) {
                format = FileFormat::unsupported;
                break;
            }
            record["tables"] = tables_json(*sheets, truncated);
            break;
        }
        // These formats carry no content. The client has kind and download_url to go on.
        case FileFormat::image:
        case FileFormat::pdf:
        case FileFormat::unsupported:
            break;
    }
    // Uses the possibly downgraded format, so a file that failed to decode is reported as
    // unsupported.
    record["kind"] = preview_kind(format);
    record["truncated"] = truncated;
    return record;
}

}  // namespace veyrak::standin
