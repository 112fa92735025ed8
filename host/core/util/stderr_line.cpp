// A lost report line (no stream attached, a closed pipe) is not an error for the program; a lost
// answer on standard output is.
#include "core/util/stderr_line.hpp"

#include <unistd.h>

#include <cerrno>

namespace veyrak::host {

namespace {

bool write_whole(int descriptor, std::string_view text) {
    while (!text.empty()) {
        const auto written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

void write_stderr_line(std::string_view line) {
    write_whole(STDERR_FILENO, line);
}

bool write_stdout(std::string_view text) {
    return write_whole(STDOUT_FILENO, text);
}

}  // namespace veyrak::host
