// The save grant: per window, the exact paths the user chose in accepted save dialogs. Nothing else
// can be opened for writing.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/services/result.hpp"
#include "core/services/unique_fd.hpp"

namespace veyrak::host {

class SaveGrant {
  public:
    // Records the path of an accepted dialog; a cancelled dialog never calls this.
    void add(std::string_view window_label, std::string path);
    bool allows(std::string_view window_label, std::string_view path) const;
    // Drops the window's paths when it closes, so a later window with the same label starts empty.
    void forget(std::string_view window_label);

    // Creates or truncates a granted path. The last component is never followed as a symlink, and
    // anything but a regular file is refused.
    Result<UniqueFd> open_for_write(std::string_view window_label, std::string_view path) const;

  private:
    mutable std::mutex mutex_;
    std::map<std::string, std::set<std::string>, std::less<>> paths_by_window_;
};

}  // namespace veyrak::host
