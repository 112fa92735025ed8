// Whole reads and writes on an open descriptor.
#include "core/services/file_io.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace veyrak::host {

Refusal refusal_from_errno(const char* doing) {
    return refuse(std::string(doing) + ": " + std::strerror(errno));
}

Result<std::vector<std::uint8_t>> read_to_end(int fd, std::uint64_t max_bytes) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return refusal_from_errno("cannot read the file");
        }
        if (got == 0) return bytes;
        if (bytes.size() + static_cast<std::uint64_t>(got) > max_bytes) {
            return refuse("the file is too large");
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
}

Check write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return refusal_from_errno("cannot write the file");
        }
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return Done{};
}

}  // namespace veyrak::host
