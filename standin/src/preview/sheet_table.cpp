// Delimited text read as quoted fields; a line break inside quotes belongs to the cell.
#include "preview/sheet_table.hpp"

namespace veyrak::standin {

// A small state machine. A quote opens quoting only as the first character of a cell; elsewhere it
// is kept as a literal. Inside quotes, a doubled quote yields one quote and a single quote closes
// quoting. Delimiters and line breaks inside quotes stay in the cell.
SheetTable parse_delimited(const std::string& text, char delimiter, const std::string& name) {
    SheetTable sheet{name, {}, false};
    std::vector<std::string> row;
    std::string cell;
    bool quoted = false;
    bool row_started = false;
    // Closes the current cell and row. Once kSheetRowLimit rows are held, the next row is
    // discarded instead and truncated is set, which also stops the main loop.
    const auto end_row = [&] {
        row.push_back(std::move(cell));
        cell.clear();
        if (sheet.rows.size() == kSheetRowLimit) {
            sheet.truncated = true;
        } else {
            sheet.rows.push_back(std::move(row));
        }
        row.clear();
        row_started = false;
    };
    // Skips a UTF-8 byte-order mark so it does not become part of the first header cell.
    size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    for (size_t i = start; i < text.size() && !sheet.truncated; ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                cell += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        if (c == '"' && cell.empty()) {
            quoted = true;
            row_started = true;
        } else if (c == delimiter) {
            row.push_back(std::move(cell));
            cell.clear();
            row_started = true;
        } else if (c == '\r' || c == '\n') {
            // CRLF counts as one break, and a lone CR or LF also ends a row. An empty line becomes
            // a row with one empty cell.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            end_row();
        } else {
            cell += c;
            row_started = true;
        }
    }
    // Flushes a last row that has no line break after it. After a final newline, row_started is
    // false and row is empty, so no extra empty row is added.
    if (!sheet.truncated && (row_started || !row.empty())) end_row();
    return sheet;
}

}  // namespace veyrak::standin
