// Argument readers; messages name the argument so the page's developer sees what was wrong.
#include "core/bridge/arguments.hpp"

namespace veyrak::host {

// Returns a reference into args, valid only while args lives. A member that is present but null
// still counts as present.
const Json& required_argument(const Json& args, std::string_view name) {
    if (!args.is_object()) throw ArgumentError("arguments must be a JSON object");
    const auto found = args.find(std::string(name));
    if (found == args.end()) throw ArgumentError("missing argument `" + std::string(name) + "`");
    return *found;
}

// The type is checked first, so get never meets a value of the wrong type.
std::string required_string(const Json& args, std::string_view name) {
    const auto& value = required_argument(args, name);
    if (!value.is_string())
        throw ArgumentError("argument `" + std::string(name) + "` must be text");
    return value.get<std::string>();
}

// An absent member and a null one both yield the fallback, e.g. {"x":null} with fallback true
// gives true. Arguments that are not an object are still refused.
bool optional_bool(const Json& args, std::string_view name, bool fallback) {
    if (!args.is_object()) throw ArgumentError("arguments must be a JSON object");
    const auto found = args.find(std::string(name));
    if (found == args.end() || found->is_null()) return fallback;
    if (!found->is_boolean()) {
        throw ArgumentError("argument `" + std::string(name) + "` must be true or false");
    }
    return found->get<bool>();
}

}  // namespace veyrak::host
