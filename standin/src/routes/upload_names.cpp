// Names are cleaned byte by byte as UTF-8 so that what is stored always encodes as JSON.
#include "routes/upload_names.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

namespace veyrak::standin {

namespace {

// Extensions are listed in lower case, and stored_mime lowers the file's extension before this
// linear lookup.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kTypesByExtension{{
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"bmp", "image/bmp"},
    {"avif", "image/avif"},
    {"svg", "image/svg+xml"},
    {"pdf", "application/pdf"},
    {"txt", "text/plain"},
    {"md", "text/markdown"},
    {"csv", "text/csv"},
    {"json", "application/json"},
    {"html", "text/html"},
    {"htm", "text/html"},
}};

// Length of the valid UTF-8 sequence at `at`, or 0 when it is not one.
size_t utf8_length(std::string_view text, size_t at) {
    // The lead byte gives the length: below 0x80 is 1, 110xxxxx is 2, 1110xxxx is 3, 11110xxx is
    // 4. For "é" (C3 A9), C3 >> 5 is 6, so the length is 2; A9 & C0 is 0x80, so it is a
    // continuation byte. A stray continuation byte (80 to BF) shifts to 4 or 5 and gets 0.
    const auto byte = static_cast<unsigned char>(text[at]);
    size_t length = byte < 0x80           ? 1
                    : (byte >> 5) == 0x6  ? 2
                    : (byte >> 4) == 0xE  ? 3
                    : (byte >> 3) == 0x1E ? 4
                                          : 0;
    // A sequence cut off by the end of the text is invalid, not shortened.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t index = 1; index < length; ++index) {
        if ((static_cast<unsigned char>(text[at + index]) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and values past U+10FFFF are not characters.
    const auto second = static_cast<unsigned char>(length > 1 ? text[at + 1] : 0);
    // C0 and C1 leads can only spell ASCII values in two bytes.
    if (length == 2 && byte < 0xC2) return 0;
    // E0 followed by less than A0 is overlong; ED followed by A0 or more lands in U+D800 to
    // U+DFFF.
    if (length == 3 && ((byte == 0xE0 && second < 0xA0) || (byte == 0xED && second >= 0xA0)))
        return 0;
    // F0 followed by less than 90 is overlong; F5 and above, or F4 followed by 90 or more, lie
    // past U+10FFFF.
    if (length == 4 &&
        ((byte == 0xF0 && second < 0x90) || byte > 0xF4 || (byte == 0xF4 && second >= 0x90))) {
        return 0;
    }
    return length;
}

// Empty text is not a token, so "text/" or "/plain" fails the check in stored_mime.
bool is_token(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' ||
               c == '_';
    });
}

// tolower works byte by byte, so only ASCII letters change under the default C locale.
std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

}  // namespace

// Only the text after the last '/' or '\' is kept, so "a/b\\c.txt" becomes "c.txt".
std::string safe_filename(std::string_view given) {
    const auto separator = given.find_last_of("/\\");
    if (separator != std::string_view::npos) given.remove_prefix(separator + 1);
    std::string name;
    for (size_t at = 0; at < given.size();) {
        const auto length = utf8_length(given, at);
        // An invalid byte is dropped on its own, and decoding resumes at the next byte.
        if (length == 0) {
            ++at;
            continue;
        }
        const auto byte = static_cast<unsigned char>(given[at]);
        const bool control = length == 1 && (byte < 0x20 || byte == 0x7F);
        if (!control) {
            // The loop stops at the first character that would not fit in kMaxFilenameBytes, so a
            // name is never cut inside a character.
            if (name.size() + length > kMaxFilenameBytes) break;
            name.append(given.substr(at, length));
        }
        at += length;
    }
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    // Only spaces are trimmed, after control characters are gone; a name of spaces alone becomes
    // empty.
    name = first == std::string::npos ? std::string() : name.substr(first, last - first + 1);
    // find_first_not_of on an empty name returns npos too, so an empty name also becomes "file".
    const bool only_dots = name.find_first_not_of('.') == std::string::npos;
    return only_dots ? std::string("file") : name;
}

// The type is cut at ';' and trimmed of spaces, so "Text/HTML; charset=utf-8" is kept as
// "text/html". A client type over 127 bytes or with characters outside tokens falls through to the
// extension.
std::string stored_mime(std::string_view given, std::string_view filename) {
    auto type = given.substr(0, given.find(';'));
    while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    const auto slash = type.find('/');
    // Browsers send the generic type for anything they do not know; the name may know better.
    const bool generic = lower(type) == "application/octet-stream";
    if (!generic && slash != std::string_view::npos && type.size() <= 127 &&
        is_token(type.substr(0, slash)) && is_token(type.substr(slash + 1))) {
        return lower(type);
    }
    // Only the last extension counts: "report.tar.gz" looks up "gz", which is not listed, and gets
    // the generic type, as does a name without a dot.
    const auto dot = filename.find_last_of('.');
    if (dot != std::string_view::npos) {
        const auto extension = lower(filename.substr(dot + 1));
        for (const auto& [known, mime] : kTypesByExtension) {
            if (known == extension) return std::string(mime);
        }
    }
    return "application/octet-stream";
}

}  // namespace veyrak::standin
