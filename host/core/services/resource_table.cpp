// Window-owned handles; a handle number is never reused within a run.
#include "core/services/resource_table.hpp"

#include <stdexcept>

namespace veyrak::host {

ResourceTable::Rid ResourceTable::add(WindowId window, std::shared_ptr<Resource> resource) {
    std::lock_guard lock(mutex_);
    // Rids start at 1 and wrap to 0 after 4,294,967,295 handles. 0 then means exhausted, so 0 is
    // never handed out and no rid is reused.
    if (next_rid_ == 0) throw std::runtime_error("resource handles exhausted");
    const Rid rid = next_rid_++;
    entries_.emplace(rid, Entry{window, std::move(resource)});
    return rid;
}

std::shared_ptr<Resource> ResourceTable::find(WindowId window, Rid rid) const {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(rid);
    // A rid of another window answers the same null as a missing rid.
    if (entry == entries_.end() || entry->second.window != window) return nullptr;
    return entry->second.resource;
}

bool ResourceTable::close(WindowId window, Rid rid) {
    std::shared_ptr<Resource> released;  // destroyed after the lock is dropped
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(rid);
    if (entry == entries_.end() || entry->second.window != window) return false;
    released = std::move(entry->second.resource);
    entries_.erase(entry);
    return true;
}

void ResourceTable::forget(WindowId window) {
    std::lock_guard lock(mutex_);
    // Dropping the entries releases only the table's references. A resource still held elsewhere,
    // such as an image a running command fetched, lives until that holder lets go.
    std::erase_if(entries_, [&](const auto& entry) { return entry.second.window == window; });
}

}  // namespace veyrak::host
