// Handle arguments are whole numbers the host handed out earlier.
#include "core/services/service_arguments.hpp"

#include <limits>

#include "core/bridge/arguments.hpp"

namespace veyrak::host {

ResourceTable::Rid required_rid(const Json& args) {
    const auto& rid = required_argument(args, "rid");
    if (!rid.is_number_unsigned() ||
        rid.get<std::uint64_t>() > std::numeric_limits<ResourceTable::Rid>::max()) {
        throw ArgumentError("argument `rid` must be a handle number");
    }
    return rid.get<ResourceTable::Rid>();
}

}  // namespace veyrak::host
