// Lines for the standard error stream, each written with a single write so lines of concurrent
// writers never interleave; and whole answers for standard output.
#pragma once

#include <functional>
#include <string_view>

namespace veyrak::host {

// Where a service's report lines go; tests capture them, the program writes them to stderr.
using LineSink = std::function<void(std::string_view line)>;

// line must end with its line feed.
void write_stderr_line(std::string_view line);

// False when the text could not be written whole (a closed pipe, a full disk): the caller's exit
// status must then say so.
bool write_stdout(std::string_view text);

}  // namespace veyrak::host
