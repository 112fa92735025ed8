// Reads the archive in memory with libzip. Each part is capped in size, so a small archive that
// unpacks to gigabytes is refused instead of filling memory.
#include "preview/office_files.hpp"

#include <zip.h>

#include <map>
#include <memory>

#include "preview/xml_tree.hpp"

namespace veyrak::standin {

namespace {

// Every archive part is capped at 64 MiB before its buffer is allocated.
constexpr zip_uint64_t kMaxPartBytes = 64ULL << 20;

struct ArchiveCloser {
    // Closes the archive without writing anything back.
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};

class Archive {
  public:
    explicit Archive(const std::string& bytes) {
        zip_error_t error;
        zip_error_init(&error);
        // The last-but-one argument is 0, so libzip does not free `bytes`; an Archive must not
        // outlive the string it was built from.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source) {
            archive_.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
            // The source belongs to the archive only when opening succeeds, so it is freed here on
            // failure; any error leaves archive_ null and open() false.
            if (!archive_) zip_source_free(source);
        }
        zip_error_fini(&error);
    }

    bool open() const { return archive_ != nullptr; }

    std::optional<std::string> part(const std::string& name) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        // A missing part, an unknown size or one above the cap is refused before any memory is
        // reserved.
        if (zip_stat(archive_.get(), name.c_str(), 0, &stat) != 0 ||
            !(stat.valid & ZIP_STAT_SIZE) || stat.size > kMaxPartBytes) {
            return std::nullopt;
        }
        std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen(archive_.get(), name.c_str(), 0));
        if (!entry) return std::nullopt;
        std::string text(stat.size, '\0');
        const auto read = zip_fread(entry.get(), text.data(), stat.size);
        // A short or failed read refuses the whole part instead of returning partial bytes.
        if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) return std::nullopt;
        return text;
    }

    std::optional<XmlElement> xml(const std::string& name) const {
        const auto text = part(name);
        // Nothing when the part is missing or parse_xml gives nothing.
        return text ? parse_xml(*text) : std::nullopt;
    }

  private:
    std::unique_ptr<zip_t, ArchiveCloser> archive_;
};

// Replaces the five characters that matter in HTML text and attributes; every other byte is copied
// unchanged.
std::string escape_html(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The text of runs, tabs and breaks inside a paragraph, hyperlinks and inserted text included.
void collect_runs(const XmlElement& element, std::string& out) {
    for (const auto& child : element.children) {
        if (child.name == "w:t")
            out += escape_html(child.text);
        else if (child.name == "w:tab")
            out += "\t";
        else if (child.name == "w:br" || child.name == "w:cr")
            out += "<br>";
        else if (child.name != "w:pPr" && child.name != "w:rPr" && child.name != "w:del") {
            collect_runs(child, out);
        }
    }
}

// 1 to 6 for heading styles ("Heading1", "Title"), else 0.
int heading_level(const XmlElement& paragraph) {
    const auto* properties = paragraph.child("w:pPr");
    const auto* style = properties ? properties->child("w:pStyle") : nullptr;
    // A paragraph without properties or without a style gets an empty value and so level 0.
    const auto value = style ? style->attribute("w:val").value_or("") : "";
    if (value == "Title") return 1;
    // Exactly one digit 1 to 6 after "Heading": "Heading3" gives 3, while "Heading7" and
    // "Heading10" give 0.
    if (value.starts_with("Heading") && value.size() == 8 && value[7] >= '1' && value[7] <= '6') {
        return value[7] - '0';
    }
    return 0;
}

bool is_list_item(const XmlElement& paragraph) {
    const auto* properties = paragraph.child("w:pPr");
    if (!properties) return false;
    // Numbering properties make a list item whatever the style is; otherwise any style beginning
    // with "List" does.
    if (properties->child("w:numPr")) return true;
    const auto* style = properties->child("w:pStyle");
    return style && style->attribute("w:val").value_or("").starts_with("List");
}

// Declared ahead because table cells hold blocks, making write_table and write_block call each
// other.
void write_block(const XmlElement& container, std::string& html);

void write_table(const XmlElement& table, std::string& html) {
    html += "<table>";
    // Only w:tr rows and w:tc cells are written; row and table properties are skipped.
    for (const auto& row : table.children) {
        if (row.name != "w:tr") continue;
        html += "<tr>";
        for (const auto& cell : row.children) {
            if (cell.name != "w:tc") continue;
            html += "<td>";
            write_block(cell, html);
            html += "</td>";
        }
        html += "</tr>";
    }
    html += "</table>";
}

void write_block(const XmlElement& container, std::string& html) {
    bool in_list = false;
    for (const auto& child : container.children) {
        // Every child updates in_list, so a table or any non-paragraph element closes an open list
        // before it.
        const bool item = child.name == "w:p" && is_list_item(child);
        if (in_list && !item) html += "</ul>";
        if (!in_list && item) html += "<ul>";
        in_list = item;
        if (child.name == "w:p") {
            std::string text;
            collect_runs(child, text);
            const int level = heading_level(child);
            static constexpr const char* kHeadings[] = {"p", "h1", "h2", "h3", "h4", "h5", "h6"};
            // A list item is always an li even when its style is a heading; otherwise level 0
            // indexes "p".
            const std::string_view tag = item ? "li" : kHeadings[level];
            html.append("<").append(tag).append(">").append(text);
            html.append("</").append(tag).append(">");
        } else if (child.name == "w:tbl") {
            write_table(child, html);
        }
    }
    // Closes a list that runs to the end of the container.
    if (in_list) html += "</ul>";
}

// "BC12" → 54 (zero-based column of the reference).
size_t column_of(const std::string& reference) {
    // Letters count in base 26 starting at 1: "BC12" gives 2 × 26 + 3 = 55, returned as 54;
    // reading stops at the first character that is not an uppercase letter.
    size_t column = 0;
    for (const char c : reference) {
        if (c < 'A' || c > 'Z') break;
        column = column * 26 + static_cast<size_t>(c - 'A' + 1);
        // The cap bounds the row vector a forged reference could request; a reference without
        // letters gives column 0.
        if (column > 16384) return 16384;
    }
    return column == 0 ? 0 : column - 1;
}

std::string inline_text(const XmlElement& element) {
    // Joins the text of every t element below, skipping rPh subtrees.
    std::string text = element.name == "t" ? element.text : "";
    for (const auto& child : element.children) {
        if (child.name != "rPh") text += inline_text(child);
    }
    return text;
}

std::string cell_text(const XmlElement& cell, const std::vector<std::string>& shared) {
    // A cell without a type attribute is treated as a number.
    const auto type = cell.attribute("t").value_or("n");
    if (type == "inlineStr") {
        const auto* inline_string = cell.child("is");
        return inline_string ? inline_text(*inline_string) : "";
    }
    const auto* value = cell.child("v");
    if (!value) return "";
    if (type == "s") {
        try {
            // A non-numeric or out-of-range shared-string index gives an empty cell.
            const auto index = std::stoul(value->text);
            return index < shared.size() ? shared[index] : "";
        } catch (const std::exception&) {
            return "";
        }
    }
    if (type == "b") return value->text == "1" ? "TRUE" : "FALSE";
    // Numbers, dates and other types come back as their raw stored text, unformatted.
    return value->text;
}

SheetTable read_sheet(const XmlElement& worksheet, const std::vector<std::string>& shared,
                      std::string name) {
    SheetTable sheet{std::move(name), {}, false};
    const auto* data = worksheet.child("sheetData");
    if (!data) return sheet;
    for (const auto& row : data->children) {
        if (row.name != "row") continue;
        // Truncation is flagged only when a further row exists, so a sheet with exactly
        // kSheetRowLimit rows is not marked truncated.
        if (sheet.rows.size() == kSheetRowLimit) {
            sheet.truncated = true;
            break;
        }
        std::vector<std::string> cells;
        for (const auto& cell : row.children) {
            if (cell.name != "c") continue;
            const auto column =
                cell.attribute("r") ? column_of(*cell.attribute("r")) : cells.size();
            if (column >= cells.size()) cells.resize(column + 1);
            cells[column] = cell_text(cell, shared);
        }
        // Rows with no cells are kept as empty rows.
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

// Part names of relationships are relative to the workbook's folder unless they start with "/".
std::string workbook_part(const std::string& target) {
    // "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and "/xl/worksheets/sheet1.xml"
    // loses only its leading slash.
    return target.starts_with("/") ? target.substr(1) : "xl/" + target;
}

}  // namespace

std::optional<std::string> docx_to_html(const std::string& bytes) {
    const Archive archive(bytes);
    // Bytes that are not a readable zip, or that lack the main document part or its body, give
    // nothing.
    if (!archive.open()) return std::nullopt;
    const auto document = archive.xml("word/document.xml");
    const auto* body = document ? document->child("w:body") : nullptr;
    if (!body) return std::nullopt;
    std::string html;
    write_block(*body, html);
    return html;
}

std::optional<std::vector<SheetTable>> xlsx_sheets(const std::string& bytes) {
    const Archive archive(bytes);
    if (!archive.open()) return std::nullopt;
    const auto workbook = archive.xml("xl/workbook.xml");
    const auto* sheets = workbook ? workbook->child("sheets") : nullptr;
    if (!sheets) return std::nullopt;

    std::map<std::string, std::string> targets;
    // Maps relationship Id to Target; a missing relationships part leaves every sheet unresolved,
    // and a repeated Id keeps its last target.
    if (const auto relations = archive.xml("xl/_rels/workbook.xml.rels")) {
        for (const auto& relation : relations->children) {
            targets[relation.attribute("Id").value_or("")] =
                relation.attribute("Target").value_or("");
        }
    }
    std::vector<std::string> shared;
    if (const auto strings = archive.xml("xl/sharedStrings.xml")) {
        for (const auto& item : strings->children) {
            if (item.name == "si") shared.push_back(inline_text(item));
        }
    }
    std::vector<SheetTable> tables;
    // Sheets keep workbook order; one that has no relationship or whose part cannot be read is
    // skipped instead of failing the workbook.
    for (const auto& sheet : sheets->children) {
        if (sheet.name != "sheet") continue;
        const auto target = targets.find(sheet.attribute("r:id").value_or(""));
        if (target == targets.end()) continue;
        const auto worksheet = archive.xml(workbook_part(target->second));
        if (!worksheet) continue;
        tables.push_back(read_sheet(*worksheet, shared, sheet.attribute("name").value_or("")));
    }
    return tables;
}

}  // namespace veyrak::standin
