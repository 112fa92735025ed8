// Window-owned handles; a handle number is never reused within a run.
#include "core/services/resource_table.hpp"

#include <stdexcept>

namespace veyrak::host {

ResourceTable::Rid ResourceTable::add(std::string_view window_label,
                                      std::shared_ptr<Resource> resource) {
    std::lock_guard lock(mutex_);
    if (next_rid_ == 0) throw std::runtime_error("resource handles exhausted");
    const Rid rid = next_rid_++;
    entries_.emplace(rid, Entry{std::string(window_label), std::move(resource)});
    return rid;
}

std::shared_ptr<Resource> ResourceTable::find(std::string_view window_label, Rid rid) const {
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(rid);
    if (entry == entries_.end() || entry->second.window_label != window_label) return nullptr;
    return entry->second.resource;
}

bool ResourceTable::close(std::string_view window_label, Rid rid) {
    std::shared_ptr<Resource> released;  // destroyed after the lock is dropped
    std::lock_guard lock(mutex_);
    const auto entry = entries_.find(rid);
    if (entry == entries_.end() || entry->second.window_label != window_label) return false;
    released = std::move(entry->second.resource);
    entries_.erase(entry);
    return true;
}

void ResourceTable::forget(std::string_view window_label) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_,
                  [&](const auto& entry) { return entry.second.window_label == window_label; });
}

}  // namespace veyrak::host
