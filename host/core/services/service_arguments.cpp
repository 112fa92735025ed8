// Handle and listener arguments are whole numbers the host handed out earlier.
#include "core/services/service_arguments.hpp"

#include <limits>

#include "core/bridge/arguments.hpp"

namespace veyrak::host {

std::uint32_t required_id(const Json& args, std::string_view name, std::string_view what) {
    const auto& id = required_argument(args, name);
    if (!id.is_number_unsigned() ||
        id.get<std::uint64_t>() > std::numeric_limits<std::uint32_t>::max()) {
        throw ArgumentError("argument `" + std::string(name) + "` must be " + std::string(what));
    }
    return id.get<std::uint32_t>();
}

ResourceTable::Rid required_rid(const Json& args) {
    return required_id(args, "rid", "a handle number");
}

}  // namespace veyrak::host
