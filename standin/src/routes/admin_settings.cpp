// The installation's settings record for the administration console.
#include "http/json_io.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

void register_admin_settings_routes(Router& router, Services& services) {
    router.get("/admin/settings", Access::administrator, [&services](Exchange& exchange) {
        reply_json(exchange.response, 200, services.settings.all());
    });
}

}  // namespace veyrak::standin
