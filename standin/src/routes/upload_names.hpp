// What an uploaded file is called and which media type it is kept under. Both come from the
// client, so both are reduced to something safe to store, show and send back.
#pragma once

#include <string>
#include <string_view>

namespace veyrak::standin {

// Longest name kept, in bytes; longer names are cut at a character boundary.
inline constexpr size_t kMaxFilenameBytes = 255;

// The last part of a path in either separator, without control characters, invalid UTF-8 or
// surrounding blanks; "file" when nothing is left (or only dots).
std::string safe_filename(std::string_view given);

// The client's type when it is a plain "type/subtype" other than the generic
// "application/octet-stream" (lower-cased, parameters dropped), else the type of the name's
// extension, else "application/octet-stream".
std::string stored_mime(std::string_view given, std::string_view filename);

}  // namespace veyrak::standin
