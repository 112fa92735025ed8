// Every address under /admin/ belongs to the administrators, also the ones no page answers yet: an
// address that exists nowhere must not tell an anonymous caller or a member more than one that
// exists does.
#include "http/json_io.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

void register_admin_fallback_routes(Router& router) {
    constexpr const char* kAnyAdminAddress = "/admin/(.*)";
    const auto not_found = [](Exchange& exchange) {
        reply_detail(exchange.response, 404,
                     "There is no administration resource at this address.");
    };
    router.get(kAnyAdminAddress, Access::administrator, not_found);
    router.post(kAnyAdminAddress, Access::administrator, not_found);
    router.patch(kAnyAdminAddress, Access::administrator, not_found);
    router.put(kAnyAdminAddress, Access::administrator, not_found);
    router.del(kAnyAdminAddress, Access::administrator, not_found);
}

}  // namespace veyrak::standin
