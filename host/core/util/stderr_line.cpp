// A lost line (no stream attached, a closed pipe) is not an error for the program.
#include "core/util/stderr_line.hpp"

#include <unistd.h>

#include <cerrno>

namespace veyrak::host {

void write_stderr_line(std::string_view line) {
    while (!line.empty()) {
        const auto written = ::write(STDERR_FILENO, line.data(), line.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        line.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace veyrak::host
