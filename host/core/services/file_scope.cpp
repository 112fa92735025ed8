// Read scope checks done on the opened descriptor rather than on the name the page sent.
#include "core/services/file_scope.hpp"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>

#include "core/services/file_io.hpp"

namespace veyrak::host {

namespace {

// Resolves symlinks and dot segments; the result is empty when the path cannot be resolved.
std::string real_path_of(const std::filesystem::path& path) {
    std::array<char, PATH_MAX> resolved{};
    if (::realpath(path.c_str(), resolved.data()) == nullptr) return {};
    return resolved.data();
}

// The path the kernel holds for an open descriptor: symlinks already resolved.
std::string path_of_descriptor(int fd) {
    // The result is empty on failure or when the target fills the whole buffer. contains rejects
    // an empty path, so such a file is refused.
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::array<char, PATH_MAX> target{};
    const ssize_t length = ::readlink(link.c_str(), target.data(), target.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return {};
    return std::string(target.data(), static_cast<std::size_t>(length));
}

bool lies_under(std::string_view path, std::string_view root) {
    // The filesystem root holds every absolute path. Other roots match on whole components: root
    // "/home/a" holds "/home/a" and "/home/a/x" but not "/home/ab".
    if (root == "/") return path.starts_with('/');
    if (!path.starts_with(root)) return false;
    return path.size() == root.size() || path[root.size()] == '/';
}

}  // namespace

FileScope::FileScope(const std::vector<std::filesystem::path>& roots, std::uint64_t max_bytes)
    : max_bytes_(max_bytes) {
    for (const auto& root : roots) {
        // Relative or empty roots are skipped. Roots are stored resolved so they compare directly
        // with the resolved path of a descriptor.
        if (root.empty() || !root.is_absolute()) continue;
        std::string resolved = real_path_of(root);
        if (!resolved.empty()) roots_.push_back(std::move(resolved));
    }
}

std::vector<std::filesystem::path> FileScope::standard_roots(const std::filesystem::path& home,
                                                             const std::filesystem::path& temp) {
    return {home, temp, "/media", "/mnt", "/run/media"};
}

bool FileScope::contains(std::string_view real_path) const {
    for (const auto& root : roots_) {
        if (lies_under(real_path, root)) return true;
    }
    return false;
}

Result<UniqueFd> FileScope::open(std::string_view path) const {
    if (path.empty() || path.front() != '/') return refuse("the path must be absolute");
    // An embedded NUL would cut the name short at the C call, so it is refused before opening.
    if (path.find('\0') != std::string_view::npos) return refuse("the path is not valid");
    const std::string name(path);
    // Non-blocking, so that opening a FIFO without a writer cannot hang a worker.
    UniqueFd fd(::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!fd.valid()) return refusal_from_errno("cannot open the file");
    // The check runs on the kernel's path for the descriptor, not on the request, so symlinks or
    // ".." in the request cannot lead outside the roots.
    if (!contains(path_of_descriptor(fd.get()))) {
        return refuse("the path is outside the allowed file scope");
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return refusal_from_errno("cannot inspect the file");
    // Directories, devices and FIFOs are refused once opened. The size limit is checked here and
    // again by read_to_end, since the file may grow.
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    if (static_cast<std::uint64_t>(info.st_size) > max_bytes_)
        return refuse("the file is too large");
    const int flags = ::fcntl(fd.get(), F_GETFL);
    // Non-blocking mode was needed only for the open itself, so blocking mode is restored before
    // the descriptor is handed out.
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return refusal_from_errno("cannot prepare the file");
    }
    return fd;
}

Result<std::vector<std::uint8_t>> FileScope::read(std::string_view path) const {
    auto opened = open(path);
    // The refusal from open is passed on with its text unchanged.
    if (!opened) return refuse(opened.error());
    return read_to_end(opened.value().get(), max_bytes_);
}

}  // namespace veyrak::host
