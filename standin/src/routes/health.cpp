// GET /health: answers without a token so the connect screen can check an address.
#include "http/json_io.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

void register_health_routes(Router& router) {
    router.get("/health", Access::none, [](Exchange& exchange) {
        reply_json(exchange.response, 200, {{"status", "ok"}, {"version", kServerVersion}});
    });
}

}  // namespace veyrak::standin
