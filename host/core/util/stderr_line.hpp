// Lines for the standard error stream, each written with a single write so lines of concurrent
// writers never interleave.
#pragma once

#include <functional>
#include <string_view>

namespace veyrak::host {

// Where a service's report lines go; tests capture them, the program writes them to stderr.
using LineSink = std::function<void(std::string_view line)>;

// line must end with its line feed.
void write_stderr_line(std::string_view line);

}  // namespace veyrak::host
