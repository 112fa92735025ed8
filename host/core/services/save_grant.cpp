// Write access limited to the paths chosen in the save dialog of the same window instance.
#include "core/services/save_grant.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/services/file_io.hpp"

namespace veyrak::host {

void SaveGrant::add(WindowId window, std::string path) {
    std::lock_guard lock(mutex_);
    paths_by_window_[window].insert(std::move(path));
}

bool SaveGrant::allows(WindowId window, std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto paths = paths_by_window_.find(window);
    return paths != paths_by_window_.end() && paths->second.contains(path);
}

void SaveGrant::forget(WindowId window) {
    std::lock_guard lock(mutex_);
    paths_by_window_.erase(window);
}

Result<UniqueFd> SaveGrant::open_for_write(WindowId window, std::string_view path) const {
    if (!allows(window, path)) return refuse("the path was not chosen in the save dialog");
    const std::string name(path);
    // Non-blocking, so that a FIFO planted at the path fails at once instead of hanging a worker.
    UniqueFd fd(::open(
        name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
        0666));
    if (!fd.valid()) return refusal_from_errno("cannot open the file for writing");
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) return refusal_from_errno("cannot inspect the file");
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return refusal_from_errno("cannot prepare the file");
    }
    return fd;
}

}  // namespace veyrak::host
