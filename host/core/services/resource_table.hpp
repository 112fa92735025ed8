// Handles (rids) the page holds for host objects such as open files and decoded images. Each handle
// belongs to the window instance that created it; other windows cannot see it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

#include "core/bridge/call.hpp"

namespace veyrak::host {

class Resource {
  public:
    virtual ~Resource() = default;
};

class ResourceTable {
  public:
    using Rid = std::uint32_t;

    Rid add(WindowId window, std::shared_ptr<Resource> resource);

    // The resource when it exists, belongs to the window and is of the asked type; null otherwise.
    template <typename T>
    std::shared_ptr<T> get(WindowId window, Rid rid) const {
        return std::dynamic_pointer_cast<T>(find(window, rid));
    }

    // Releases one handle; false when the window holds no such handle.
    bool close(WindowId window, Rid rid);
    // Releases every handle of a window that closed.
    void forget(WindowId window);

  private:
    struct Entry {
        WindowId window;
        std::shared_ptr<Resource> resource;
    };

    std::shared_ptr<Resource> find(WindowId window, Rid rid) const;

    mutable std::mutex mutex_;
    Rid next_rid_ = 1;
    std::map<Rid, Entry> entries_;
};

}  // namespace veyrak::host
