// One sheet of a table preview: the first row is the header; rows past the limit are dropped and
// the sheet says so.
#pragma once

#include <string>
#include <vector>

namespace veyrak::standin {

// Rows a sheet carries at most, the header included.
inline constexpr size_t kSheetRowLimit = 1000;

struct SheetTable {
    std::string name;
    std::vector<std::vector<std::string>> rows;
    bool truncated = false;
};

// Comma- or tab-separated text with quoted cells (doubled quotes, line breaks inside quotes kept).
SheetTable parse_delimited(const std::string& text, char delimiter, const std::string& name);

}  // namespace veyrak::standin
