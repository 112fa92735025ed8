// Registration refuses duplicates: two services answering one name would be a wiring mistake.
#include "core/bridge/command_registry.hpp"

#include <stdexcept>

namespace veyrak::host {

// Wraps the plain handler as an async one that settles at once with its result, so the registry
// stores only async handlers and the duplicate check covers both kinds.
void CommandRegistry::add(std::string name, Handler handler) {
    add_async(std::move(name), [handler = std::move(handler)](const Call& call, Completion done) {
        done.settle(handler(call));
    });
}

void CommandRegistry::add_async(std::string name, AsyncHandler handler) {
    // On a duplicate it throws and keeps the first handler.
    if (handlers_.contains(name)) throw std::logic_error("command registered twice: " + name);
    handlers_.emplace(std::move(name), std::move(handler));
}

// The transparent comparator lets a string_view be looked up without building a string. The
// pointer stays valid while the registry is not changed.
const CommandRegistry::AsyncHandler* CommandRegistry::find(std::string_view name) const {
    const auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : &found->second;
}

std::vector<std::string> CommandRegistry::names() const {
    std::vector<std::string> names;
    // Taken in map order, so the names come out sorted.
    for (const auto& [name, handler] : handlers_) names.push_back(name);
    return names;
}

}  // namespace veyrak::host
