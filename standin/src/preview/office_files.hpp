// Office files read for previews: a word-processing document turned into simple, escaped HTML, and
// every sheet of a workbook as a table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "preview/sheet_table.hpp"

namespace veyrak::standin {

// Paragraphs, headings, lists and tables of the document body; nothing when the file is not a
// readable document.
std::optional<std::string> docx_to_html(const std::string& bytes);

// Every sheet in workbook order, cell texts taken from the shared strings where they point there.
std::optional<std::vector<SheetTable>> xlsx_sheets(const std::string& bytes);

}  // namespace veyrak::standin
