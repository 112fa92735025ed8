// The limits and the checks in the order the client applies them, so both sides give a refused
// file the same reason.
#include "knowledge/ingest_limits.hpp"

#include <algorithm>
#include <cstdio>

namespace veyrak::standin {

namespace {

// Only bytes below 0x80 go through std::tolower; every byte of a multi-byte UTF-8 character is
// copied unchanged, so the result stays valid UTF-8 and case is ignored for ASCII letters only.
std::string ascii_lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return c < 0x80 ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    });
    return text;
}

// The text split into whole UTF-8 characters, so "?" takes one character, not one byte.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> found;
    for (const char c : text) {
        // A continuation byte (10xxxxxx) joins the character before it, so "é?" (C3 A9 3F) becomes
        // two entries, not three; a continuation byte at the very start has nothing to join and
        // stands alone.
        if (!found.empty() && (static_cast<unsigned char>(c) & 0xC0) == 0x80) {
            found.back() += c;
        } else {
            found.emplace_back(1, c);
        }
    }
    return found;
}

// Counts the C0 range and DEL; bytes of 0x80 and above never count, so non-ASCII names pass this
// check.
bool has_control_character(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// From the last dot to the end, lower-cased; a leading dot alone (".env") is no extension.
std::string extension(const std::string& name) {
    const auto dot = name.rfind('.');
    // "archive.tar.gz" gives ".gz"; "README" and ".env" give an empty string, which refusal treats
    // as no extension.
    if (dot == std::string::npos || dot == 0) return {};
    return ascii_lower(name.substr(dot));
}

// Each entry is lowered at every comparison, so the lists may hold any case; the caller must pass
// `lower` already lowered.
bool listed(const std::vector<std::string>& list, const std::string& lower) {
    return std::any_of(list.begin(), list.end(),
                       [&](const std::string& entry) { return ascii_lower(entry) == lower; });
}

// The first matching glob in list order is returned, so a refusal message names that glob.
std::optional<std::string> first_glob(const std::vector<std::string>& globs,
                                      const std::string& segment) {
    for (const auto& glob : globs) {
        if (glob_matches(glob, segment)) return glob;
    }
    return std::nullopt;
}

}  // namespace

const IngestLimits& ingest_limits() {
    // Built once on the first call; the fields fill IngestLimits in declaration order: skip_dirs,
    // skip_globs, binary_extensions, max_depth 12, and max_file_bytes 12 MiB (12582912 bytes).
    static const IngestLimits limits{
        {".git", ".svn", ".hg", "node_modules", "__pycache__", ".venv", "venv", "build", "dist",
         "target", ".idea", ".vscode"},
        {"*.lock", "package-lock.json", "*.min.js", "*.min.css", "*.map", ".DS_Store", "Thumbs.db"},
        {".png", ".jpg",   ".jpeg", ".gif",   ".webp", ".bmp",    ".ico", ".zip",
         ".gz",  ".tar",   ".7z",   ".rar",   ".exe",  ".dll",    ".so",  ".dylib",
         ".bin", ".class", ".jar",  ".o",     ".a",    ".mp3",    ".mp4", ".mov",
         ".avi", ".wav",   ".woff", ".woff2", ".ttf",  ".sqlite", ".db"},
        12,
        // Below the server's request limit, so a file that passes always fits in a request.
        12 * 1024 * 1024};
    return limits;
}

nlohmann::json ingest_limits_json(const IngestLimits& limits) {
    // Each field goes under its own member name, and the string lists become JSON arrays.
    return {{"skip_dirs", limits.skip_dirs},
            {"skip_globs", limits.skip_globs},
            {"binary_extensions", limits.binary_extensions},
            {"max_depth", limits.max_depth},
            {"max_file_bytes", limits.max_file_bytes}};
}

std::optional<UploadPath> upload_path(const std::string& relative_path) {
    if (relative_path.empty() || has_control_character(relative_path)) return std::nullopt;
    // Either separator at the start makes the path absolute and refuses it.
    if (relative_path.front() == '/' || relative_path.front() == '\\') return std::nullopt;
    // A colon as the second character refuses drive paths such as "C:docs"; "a:b" is refused the
    // same way.
    if (relative_path.size() > 1 && relative_path[1] == ':') return std::nullopt;
    std::vector<std::string> segments;
    std::string segment;
    // The loop runs one past the end so the last segment is flushed without a trailing separator:
    // "docs//a\\b.md" gives folders ["docs", "a"] and file name "b.md", while "a/../b" gives
    // nothing.
    for (size_t at = 0; at <= relative_path.size(); ++at) {
        const bool end = at == relative_path.size();
        if (!end && relative_path[at] != '/' && relative_path[at] != '\\') {
            segment += relative_path[at];
            continue;
        }
        if (segment == "." || segment == "..") return std::nullopt;
        if (!segment.empty()) segments.push_back(segment);
        segment.clear();
    }
    // A trailing separator is dropped like any empty part, so "notes/" yields the file name
    // "notes".
    if (segments.empty()) return std::nullopt;
    UploadPath path;
    path.filename = segments.back();
    segments.pop_back();
    path.folders = std::move(segments);
    return path;
}

std::optional<std::string> refusal(const IngestLimits& limits, const UploadPath& path,
                                   std::int64_t size_bytes) {
    // The file name counts as one level: "a/b/c.txt" has depth 3, so with max_depth 12 a file
    // under 11 folders passes and one under 12 is refused.
    const auto depth = static_cast<std::int64_t>(path.folders.size() + 1);
    if (depth > limits.max_depth) {
        return "nested deeper than " + std::to_string(limits.max_depth) + " folders";
    }
    // A folder is refused by an exact name in skip_dirs or by any skip glob; the message keeps the
    // folder's original case.
    for (const auto& folder : path.folders) {
        if (listed(limits.skip_dirs, ascii_lower(folder)) ||
            first_glob(limits.skip_globs, folder)) {
            return "inside " + folder + "/, never indexed";
        }
    }
    // The checks run in a fixed order (depth, folders, name globs, extension, size, empty) and the
    // first that fails gives the reason, so an empty ".png" is reported as binary.
    const auto name = ascii_lower(path.filename);
    if (const auto glob = first_glob(limits.skip_globs, name)) {
        return "generated or lock file (" + *glob + ")";
    }
    if (const auto found = extension(name);
        !found.empty() && listed(limits.binary_extensions, found)) {
        return "binary file (" + found + ")";
    }
    // With the default limit the message reads "larger than 12 MB".
    if (size_bytes > limits.max_file_bytes)
        return "larger than " + byte_size(limits.max_file_bytes);
    // Zero and negative sizes are refused only after every other check has passed.
    if (size_bytes <= 0) return "empty file";
    return std::nullopt;
}

bool glob_matches(const std::string& glob, const std::string& segment) {
    // Both sides are lowered and then split into whole UTF-8 characters, so "?" consumes a full
    // character.
    const auto pattern = characters(ascii_lower(glob));
    const auto text = characters(ascii_lower(segment));
    // Greedy matching that backtracks only to the last star: linear for ordinary patterns.
    size_t p = 0, t = 0, star = std::string::npos, resume = 0;
    // A literal or "?" advances both sides; a star records its position and where the text stood;
    // a later mismatch retries with the star taking one more text character. "*.lock" against
    // "yarn.lock" retries until t reaches 4, then matches to the end.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] != "*" && text[t] != "/" &&
            (pattern[p] == "?" || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (p < pattern.size() && pattern[p] == "*") {
            star = p++;
            resume = t;
        } else if (star != std::string::npos && text[resume] != "/") {
            p = star + 1;
            t = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == "*") ++p;
    return p == pattern.size();
}

std::string byte_size(std::int64_t bytes) {
    // Values below 1024 are printed as whole bytes, e.g. "512 B".
    if (bytes < 1024) return std::to_string(bytes) + " B";
    static const char* const kUnits[] = {"KB", "MB", "GB", "TB"};
    double value = static_cast<double>(bytes);
    size_t unit = 0;
    value /= 1024;
    // Divides until the value is below 1024 or the largest unit is reached, so anything beyond
    // that stays in TB.
    while (value >= 1024 && unit + 1 < std::size(kUnits)) {
        value /= 1024;
        ++unit;
    }
    char text[32];
    // One decimal below 10, none above: 1536 bytes gives "1.5 KB" and 12582912 gives "12 MB"; %.0f
    // rounds, so 1048575 bytes stays in KB and prints "1024 KB".
    std::snprintf(text, sizeof text, value < 10 ? "%.1f %s" : "%.0f %s", value, kUnits[unit]);
    return text;
}

}  // namespace veyrak::standin
