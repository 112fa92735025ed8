// Handles (rids) the page holds for host objects such as open files and decoded images. Each handle
// belongs to the window that created it; other windows cannot see it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace veyrak::host {

class Resource {
  public:
    virtual ~Resource() = default;
};

class ResourceTable {
  public:
    using Rid = std::uint32_t;

    Rid add(std::string_view window_label, std::shared_ptr<Resource> resource);

    // The resource when it exists, belongs to the window and is of the asked type; null otherwise.
    template <typename T>
    std::shared_ptr<T> get(std::string_view window_label, Rid rid) const {
        return std::dynamic_pointer_cast<T>(find(window_label, rid));
    }

    // Releases one handle; false when the window holds no such handle.
    bool close(std::string_view window_label, Rid rid);
    // Releases every handle of a window that closed.
    void forget(std::string_view window_label);

  private:
    struct Entry {
        std::string window_label;
        std::shared_ptr<Resource> resource;
    };

    std::shared_ptr<Resource> find(std::string_view window_label, Rid rid) const;

    mutable std::mutex mutex_;
    Rid next_rid_ = 1;
    std::map<Rid, Entry> entries_;
};

}  // namespace veyrak::host
