// What a stored file is, decided by its name's extension first (uploads often carry a generic
// type) and by its media type when the name says nothing.
#pragma once

#include <optional>
#include <string>

namespace veyrak::standin {

enum class FileFormat {
    markdown,
    html,
    docx,
    text,
    code,
    csv,
    tsv,
    xlsx,
    json,
    image,
    pdf,
    unsupported,
};

struct FileType {
    FileFormat format = FileFormat::unsupported;
    std::string mime;                     // the stored type, or the usual one of the extension
    std::optional<std::string> language;  // for code
};

FileType file_type(const std::string& filename, const std::string& stored_mime);

// The preview kind the client renders a format as.
const char* preview_kind(FileFormat format);

}  // namespace veyrak::standin
