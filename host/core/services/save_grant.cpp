// Write access limited to the paths chosen in the save dialog of the same window.
#include "core/services/save_grant.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include "core/services/file_io.hpp"

namespace veyrak::host {

void SaveGrant::add(std::string_view window_label, std::string path) {
    std::lock_guard lock(mutex_);
    paths_by_window_[std::string(window_label)].insert(std::move(path));
}

bool SaveGrant::allows(std::string_view window_label, std::string_view path) const {
    std::lock_guard lock(mutex_);
    const auto window = paths_by_window_.find(window_label);
    return window != paths_by_window_.end() && window->second.contains(std::string(path));
}

void SaveGrant::forget(std::string_view window_label) {
    std::lock_guard lock(mutex_);
    const auto window = paths_by_window_.find(window_label);
    if (window != paths_by_window_.end()) paths_by_window_.erase(window);
}

Result<UniqueFd> SaveGrant::open_for_write(std::string_view window_label,
                                           std::string_view path) const {
    if (!allows(window_label, path)) return refuse("the path was not chosen in the save dialog");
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
