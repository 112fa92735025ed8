// Extension and media-type tables of the formats the previews understand.
#include "preview/file_formats.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace veyrak::standin {

namespace {

// One row of the format table, with the extension written without its dot.
struct Extension {
    std::string_view extension;
    FileFormat format;
    std::string_view mime;
};

// file_type and format_of_mime scan this table in order and take the first match; several
// extensions may share a format and type.
constexpr std::array kExtensions{
    Extension{"md", FileFormat::markdown, "text/markdown"},
    Extension{"markdown", FileFormat::markdown, "text/markdown"},
    Extension{"html", FileFormat::html, "text/html"},
    Extension{"htm", FileFormat::html, "text/html"},
    Extension{"xhtml", FileFormat::html, "application/xhtml+xml"},
    Extension{"docx", FileFormat::docx,
              "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
    Extension{"txt", FileFormat::text, "text/plain"},
    Extension{"log", FileFormat::text, "text/plain"},
    Extension{"csv", FileFormat::csv, "text/csv"},
    Extension{"tsv", FileFormat::tsv, "text/tab-separated-values"},
    Extension{"xlsx", FileFormat::xlsx,
              "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
    Extension{"json", FileFormat::json, "application/json"},
    Extension{"png", FileFormat::image, "image/png"},
    Extension{"jpg", FileFormat::image, "image/jpeg"},
    Extension{"jpeg", FileFormat::image, "image/jpeg"},
    Extension{"gif", FileFormat::image, "image/gif"},
    Extension{"webp", FileFormat::image, "image/webp"},
    Extension{"svg", FileFormat::image, "image/svg+xml"},
    Extension{"pdf", FileFormat::pdf, "application/pdf"},
};

struct CodeExtension {
    std::string_view extension;
    std::string_view language;
};

// Code extensions always map to FileFormat::code; the language name travels alongside for the
// viewer.
constexpr std::array kCodeExtensions{
    CodeExtension{"py", "python"},
    CodeExtension{"js", "javascript"},
    CodeExtension{"mjs", "javascript"},
    CodeExtension{"jsx", "jsx"},
    CodeExtension{"ts", "typescript"},
    CodeExtension{"tsx", "tsx"},
    CodeExtension{"c", "c"},
    CodeExtension{"h", "c"},
    CodeExtension{"cpp", "cpp"},
    CodeExtension{"cc", "cpp"},
    CodeExtension{"hpp", "cpp"},
    CodeExtension{"java", "java"},
    CodeExtension{"kt", "kotlin"},
    CodeExtension{"go", "go"},
    CodeExtension{"rs", "rust"},
    CodeExtension{"rb", "ruby"},
    CodeExtension{"php", "php"},
    CodeExtension{"cs", "csharp"},
    CodeExtension{"swift", "swift"},
    CodeExtension{"sh", "shell"},
    CodeExtension{"bash", "shell"},
    CodeExtension{"sql", "sql"},
    CodeExtension{"css", "css"},
    CodeExtension{"xml", "xml"},
    CodeExtension{"yaml", "yaml"},
    CodeExtension{"yml", "yaml"},
    CodeExtension{"toml", "toml"},
    CodeExtension{"ini", "ini"},
    CodeExtension{"lua", "lua"},
    CodeExtension{"r", "r"},
};

std::string lower(std::string_view text) {
    std::string lowered(text);
    // Unlike ascii_lower in the ingest limits, every byte goes through std::tolower.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string extension_of(const std::string& filename) {
    const auto dot = filename.rfind('.');
    // Empty when there is no dot, when the name starts with one, or when the dot lies in a folder
    // name: "v1.2/README" has no extension.
    if (dot == std::string::npos || dot == 0 || filename.find('/', dot) != std::string::npos) {
        return "";
    }
    return lower(std::string_view(filename).substr(dot + 1));
}

// The media type without parameters, trimmed and lower-cased.
std::string essence(const std::string& mime) {
    // Parameters after ";" are dropped and spaces trimmed: "Text/HTML; charset=utf-8" gives
    // "text/html".
    const auto end = mime.find(';');
    std::string_view bare = std::string_view(mime).substr(0, end);
    while (!bare.empty() && std::isspace(static_cast<unsigned char>(bare.front())))
        bare.remove_prefix(1);
    while (!bare.empty() && std::isspace(static_cast<unsigned char>(bare.back())))
        bare.remove_suffix(1);
    return lower(bare);
}

std::optional<FileFormat> format_of_mime(const std::string& bare) {
    // An exact table type wins first, so "application/xhtml+xml" maps to html; then any image/ or
    // text/ type falls into those families.
    for (const auto& entry : kExtensions) {
        if (entry.mime == bare) return entry.format;
    }
    if (bare.starts_with("image/")) return FileFormat::image;
    if (bare.starts_with("text/")) return FileFormat::text;
    return std::nullopt;
}

}  // namespace

FileType file_type(const std::string& filename, const std::string& stored_mime) {
    const auto extension = extension_of(filename);
    const auto bare = essence(stored_mime);
    // Only an empty or octet-stream type counts as saying nothing; any other stored type is
    // returned unchanged, parameters included.
    const bool generic = bare.empty() || bare == "application/octet-stream";
    // The extension decides first: "report.docx" stored as "application/octet-stream" becomes docx
    // with the official Word type.
    for (const auto& entry : kExtensions) {
        if (entry.extension == extension) {
            return {entry.format, generic ? std::string(entry.mime) : stored_mime, std::nullopt};
        }
    }
    for (const auto& entry : kCodeExtensions) {
        if (entry.extension == extension) {
            return {FileFormat::code, generic ? "text/plain" : stored_mime,
                    std::string(entry.language)};
        }
    }
    // Reached only for unknown extensions: "notes" stored as "text/x-foo" becomes text and keeps
    // its type, while "data.bin" with no type becomes unsupported with "application/octet-stream".
    const auto by_mime = format_of_mime(bare);
    return {by_mime.value_or(FileFormat::unsupported),
            generic ? "application/octet-stream" : stored_mime, std::nullopt};
}

const char* preview_kind(FileFormat format) {
    switch (format) {
        case FileFormat::markdown:
            return "markdown";
        case FileFormat::html:
        // Word files are shown as HTML, the form docx_to_html converts them into.
        case FileFormat::docx:
            return "html";
        case FileFormat::text:
            return "text";
        case FileFormat::code:
            return "code";
        case FileFormat::csv:
        case FileFormat::tsv:
        case FileFormat::xlsx:
            return "table";
        case FileFormat::json:
            return "json";
        case FileFormat::image:
            return "image";
        case FileFormat::pdf:
            return "pdf";
        case FileFormat::unsupported:
            return "unsupported";
    }
    // Reached only for a value outside the enumerators, which the switch does not cover.
    return "unsupported";
}

}  // namespace veyrak::standin
