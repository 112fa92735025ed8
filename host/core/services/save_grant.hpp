// The save grant: per window instance, the exact paths the user chose in accepted save dialogs.
// Nothing else can be opened for writing.
#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "core/bridge/call.hpp"
#include "core/services/result.hpp"
#include "core/services/unique_fd.hpp"

namespace veyrak::host {

class SaveGrant {
  public:
    // Records the path of an accepted dialog for the window that asked for it; a cancelled dialog
    // never calls this. A dialog answered after its window closed grants nothing usable: instance
    // ids are never reused, so no later window (even one with the same label) holds that id.
    void add(WindowId window, std::string path);
    bool allows(WindowId window, std::string_view path) const;
    // Drops the window's paths when it closes.
    void forget(WindowId window);

    // Creates or truncates a granted path. The last component is never followed as a symlink, and
    // anything but a regular file is refused.
    Result<UniqueFd> open_for_write(WindowId window, std::string_view path) const;

  private:
    mutable std::mutex mutex_;
    std::map<WindowId, std::set<std::string, std::less<>>> paths_by_window_;
};

}  // namespace veyrak::host
