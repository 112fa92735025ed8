// Whole reads and writes on an open descriptor.
#include "core/services/file_io.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace veyrak::host {

Refusal refusal_from_errno(const char* doing) {
    return refuse(std::string(doing) + ": " + std::strerror(errno));
}

Result<std::vector<std::uint8_t>> read_to_end(int fd, std::uint64_t max_bytes) {
    // This is the starting size when fstat reports no positive size, as for pipes or empty files.
    constexpr std::uint64_t kFirstChunk = 64 * 1024;
    // Sized from the file (plus one byte to see its end), so a large read lands in place: no growth
    // copies, no staging buffer.
    struct stat info {};
    std::uint64_t expected = kFirstChunk;
    if (::fstat(fd, &info) == 0 && info.st_size > 0) {
        expected = static_cast<std::uint64_t>(info.st_size) + 1;
    }
    // The buffer is capped at max_bytes + 1, the extra byte showing that the file holds more than
    // allowed. A 100-byte file gets a 101-byte buffer; the read after 100 bytes returns 0 and the
    // buffer is cut to 100.
    std::vector<std::uint8_t> bytes(std::min(expected, max_bytes + 1));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // A full buffer already larger than max_bytes means at least max_bytes + 1 bytes were
            // read. Otherwise the buffer doubles, capped at max_bytes + 1.
            if (bytes.size() > max_bytes) return refuse("the file is too large");
            bytes.resize(std::min<std::uint64_t>(max_bytes + 1, bytes.size() * 2));
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            // A signal interrupted the call, so it is repeated.
            if (errno == EINTR) continue;
            return refusal_from_errno("cannot read the file");
        }
        if (got == 0) {
            bytes.resize(filled);
            return bytes;
        }
        filled += static_cast<std::size_t>(got);
    }
}

Check write_all(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) continue;
            return refusal_from_errno("cannot write the file");
        }
        // After a short write, the span moves past what was written and the rest is tried again.
        bytes = bytes.subspan(static_cast<std::size_t>(put));
    }
    return Done{};
}

}  // namespace veyrak::host
