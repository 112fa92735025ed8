// The chat-data archive: every asset under a bare, unique file name, so that unpacking it can
// neither write outside the chosen folder nor let one file replace another.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace veyrak::standin {

struct ArchiveEntry {
    std::string name;
    std::string content;
};

// The last part of a path-like name with the characters archive tools or file systems refuse
// replaced, leading and trailing dots and blanks removed, and "file" when nothing is left.
std::string bare_entry_name(std::string_view filename);

// Bare names made unique without regard to letter case, a later twin becoming "name (2).ext".
std::vector<std::string> unique_entry_names(const std::vector<std::string>& filenames);

// A ZIP archive of the entries, in order; throws std::runtime_error when it cannot be written.
std::string write_zip(const std::vector<ArchiveEntry>& entries);

}  // namespace veyrak::standin
