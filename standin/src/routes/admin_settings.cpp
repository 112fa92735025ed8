// The installation's settings record for the administration console.
#include "http/json_io.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

void change_settings(Exchange& exchange, Services& services) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    // The settings store judges the body itself and returns one problem per bad key; an empty list
    // means the change went through and the whole record is sent back.
    const auto problems = services.settings.update(*body);
    if (problems.empty()) return reply_json(exchange.response, 200, services.settings.all());
    // Each problem becomes a value_error entry under its key, so one 422 answer lists them all.
    FieldReader fields(*body);
    for (const auto& problem : problems) {
        fields.problem(problem.key, problem.message, "value_error");
    }
    fields.reply(exchange.response);
}

void register_admin_settings_routes(Router& router, Services& services) {
    router.get("/admin/settings", Access::administrator, [&services](Exchange& exchange) {
        reply_json(exchange.response, 200, services.settings.all());
    });
    router.patch("/admin/settings", Access::administrator,
                 [&services](Exchange& exchange) { change_settings(exchange, services); });
}

}  // namespace veyrak::standin
