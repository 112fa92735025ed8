// The archive is built in memory: chat data is small, and nothing is left behind on disk when a
// request is cut.
#include "chat/chat_data_archive.hpp"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <stdexcept>

namespace veyrak::standin {

namespace {

// Lowercases ASCII letters only, so names that differ just in the case of other characters stay
// distinct.
std::string folded_case(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Puts " (N)" before the last dot, or at the end when there is no dot or only a leading one:
// "a.tar.gz" with 2 gives "a.tar (2).gz".
std::string numbered(const std::string& name, int number) {
    const auto dot = name.rfind('.');
    const auto suffix = " (" + std::to_string(number) + ")";
    if (dot == std::string::npos || dot == 0) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

[[noreturn]] void fail(const char* what, zip_error_t* error) {
    std::string message = std::string("cannot write the archive: ") + what;
    if (error) message += std::string(": ") + zip_error_strerror(error);
    throw std::runtime_error(message);
}

struct SourceCloser {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};

}  // namespace

// Control bytes are dropped rather than replaced. "../x/.." keeps only its last part "..", which
// trimming empties, so it becomes "file".
std::string bare_entry_name(std::string_view filename) {
    const auto separator = filename.find_last_of("/\\");
    if (separator != std::string_view::npos) filename.remove_prefix(separator + 1);
    std::string name;
    for (const unsigned char c : filename) {
        if (c < 0x20 || c == 0x7f) continue;
        name += std::string_view(":*?\"<>|").find(static_cast<char>(c)) == std::string_view::npos
                    ? static_cast<char>(c)
                    : '-';
    }
    const auto trimmed = [](unsigned char c) { return c == '.' || std::isspace(c) != 0; };
    while (!name.empty() && trimmed(name.front())) name.erase(name.begin());
    while (!name.empty() && trimmed(name.back())) name.pop_back();
    return name.empty() ? std::string("file") : name;
}

std::vector<std::string> unique_entry_names(const std::vector<std::string>& filenames) {
    std::set<std::string> taken;
    std::vector<std::string> names;
    for (const auto& filename : filenames) {
        const auto bare = bare_entry_name(filename);
        auto name = bare;
        // Numbers climb from 2 until the folded name is free, and the chosen name is reserved too.
        // So "a.txt", "A.TXT" and "a (2).txt" become "a.txt", "A (2).TXT" and "a (2) (2).txt".
        for (int number = 2; taken.contains(folded_case(name)); ++number)
            name = numbered(bare, number);
        taken.insert(folded_case(name));
        names.push_back(std::move(name));
    }
    return names;
}

std::string write_zip(const std::vector<ArchiveEntry>& entries) {
    // The library writes nothing at all for an archive without entries; an empty archive is just
    // its end record.
    if (entries.empty()) return std::string("PK\x05\x06", 4) + std::string(18, '\0');
    zip_error_t error;
    zip_error_init(&error);
    // This buffer grows in memory as the archive is written, and the unique_ptr releases it on
    // every return and throw.
    std::unique_ptr<zip_source_t, SourceCloser> target(
        zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!target) fail("no buffer", &error);
    // The archive frees its source when closed; the extra reference keeps the bytes readable.
    zip_source_keep(target.get());
    zip_t* archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, &error);
    if (!archive) fail("cannot open", &error);
    for (const auto& entry : entries) {
        // The entry's bytes are not copied and are read only when the archive is closed, so the
        // entries must stay alive until zip_close.
        zip_source_t* source =
            zip_source_buffer(archive, entry.content.data(), entry.content.size(), 0);
        if (!source || zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            // A failed add leaves the source with the caller, so it is freed here before the
            // archive is discarded.
            if (source) zip_source_free(source);
            zip_discard(archive);
            fail("cannot add an entry", nullptr);
        }
    }
    // Everything is written at close; on failure the archive is discarded so it is not left open.
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        fail("cannot finish", nullptr);
    }
    // Reads the finished buffer back whole: its size comes from a seek to the end, then one read
    // must return every byte.
    if (zip_source_open(target.get()) < 0) fail("cannot read back", zip_source_error(target.get()));
    zip_source_seek(target.get(), 0, SEEK_END);
    const auto size = zip_source_tell(target.get());
    zip_source_seek(target.get(), 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(std::max<zip_int64_t>(size, 0)), '\0');
    const auto read = zip_source_read(target.get(), bytes.data(), bytes.size());
    zip_source_close(target.get());
    if (read != size) fail("short read", nullptr);
    return bytes;
}

}  // namespace veyrak::standin
