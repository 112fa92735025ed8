// Test hooks, registered only with --test-hooks on a loopback address: reset the data, make users,
// change settings without signing in, script the next chat answer, and a slow event stream for load
// measurements. A web page open in a browser on the same machine while tests run could otherwise
// drive them: a loopback Host defeats a name that rebinds to 127.0.0.1, and a JSON body forces the
// preflight that CORS refuses.
#include <algorithm>

#include "http/json_io.hpp"
#include "http/listen_address.hpp"
#include "routes/routes.hpp"
#include "routes/user_json.hpp"

namespace veyrak::standin {

namespace {

// Caps for the slow stream's parameters and a script pause. Parameters beyond their cap are
// clamped, while a pause beyond its cap is rejected.
constexpr int kMaxSlowEvents = 100'000;
constexpr int kMaxSlowIntervalMs = 60'000;
constexpr int kMaxScriptPauseMs = 60'000;

// Answers 204 with no body. Only added roles are removed, and fleet endpoints and metrics are
// cleared only when a fleet is configured.
void reset(Exchange& exchange, Services& services) {
    services.users.delete_all();
    // The audit and department repositories are built on the conversations database for this call
    // only.
    AuditRepository(services.conversations.database()).delete_all();
    DepartmentsRepository(services.conversations.database()).delete_all();
    RolesRepository(services.conversations.database()).remove_added();
    services.settings.reset();
    services.chat_scripts.clear();
    if (services.fleet) {
        services.fleet->endpoints.delete_all();
        services.fleet->metrics.clear();
    }
    exchange.response.status = 204;
}

void create_user(Exchange& exchange, Services& services) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    NewUser user;
    user.username = fields.required_text("username");
    const auto password = fields.required_text("password");
    // display_name defaults to the username. The JSON field "active" sets is_active and defaults
    // to true, while is_admin and must_change_password default to false.
    user.display_name = fields.optional_text("display_name").value_or(user.username);
    user.is_admin = fields.boolean("is_admin", false);
    user.is_active = fields.boolean("active", true);
    user.must_change_password = fields.boolean("must_change_password", false);
    // Gating on fields.ok() keeps a username already reported missing by required_text from
    // getting a second problem; the same holds for the password below.
    if (fields.ok() && user.username.empty()) {
        fields.problem("username", "String should have at least 1 character", "string_too_short");
    }
    if (fields.ok() && password.empty()) {
        fields.problem("password", "String should have at least 1 character", "string_too_short");
    }
    if (!fields.ok()) return fields.reply(exchange.response);
    user.password_hash = services.cheap_passwords.hash(password);
    try {
        const auto created = services.users.create(user, services.clock());
        reply_json(exchange.response, 201, user_json(created, services.settings));
    } catch (const UsernameTaken&) {
        reply_detail(exchange.response, 409, "A user with this username already exists");
    }
}

// One step is exactly one of {raw}, {pause_ms} or {disconnect: true}.
std::optional<ScriptStep> script_step(const nlohmann::json& block) {
    // Exactly one key is allowed, so {"raw": "x", "pause_ms": 5} is rejected even though each key
    // alone is valid.
    if (!block.is_object() || block.size() != 1) return std::nullopt;
    ScriptStep step;
    if (const auto raw = block.find("raw"); raw != block.end() && raw->is_string()) {
        step.raw = raw->get<std::string>();
    } else if (const auto pause = block.find("pause_ms");
               pause != block.end() && pause->is_number_integer() && *pause >= 0 &&
               *pause <= kMaxScriptPauseMs) {
        step.pause = std::chrono::milliseconds(pause->get<int>());
    } else if (const auto drop = block.find("disconnect"); drop != block.end() && *drop == true) {
        step.disconnect = true;
    } else {
        return std::nullopt;
    }
    return step;
}

void set_chat_script(Exchange& exchange, Services& services) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    // A missing conversation_id becomes the empty string, which is the key passed to
    // chat_scripts.set.
    const auto conversation_id = fields.optional_text("conversation_id").value_or("");
    ChatScript script;
    const auto blocks = body->find("blocks");
    if (blocks == body->end() || !blocks->is_array()) {
        fields.problem("blocks", "Input should be a valid list", "list_type");
    } else {
        // The first invalid block adds a single problem and ends the loop; the script is stored
        // only when every block was valid.
        for (const auto& block : *blocks) {
            auto step = script_step(block);
            if (!step) {
                fields.problem("blocks", "Each block is {raw}, {pause_ms} or {disconnect: true}",
                               "value_error");
                break;
            }
            script.push_back(std::move(*step));
        }
    }
    if (!fields.ok()) return fields.reply(exchange.response);
    services.chat_scripts.set(conversation_id, std::move(script));
    exchange.response.status = 204;
}

int bounded_param(const httplib::Request& request, const std::string& name, int fallback,
                  int maximum) {
    // A missing parameter gives the fallback, as does text std::stoi cannot parse or a number
    // outside int's range. Parsed numbers are clamped to 0..maximum, so events=500000 becomes
    // 100000 and -5 becomes 0. std::stoi reads leading digits, so "12abc" gives 12.
    if (!request.has_param(name)) return fallback;
    try {
        return std::clamp(std::stoi(request.get_param_value(name)), 0, maximum);
    } catch (const std::exception&) {
        return fallback;
    }
}

// GET /_test/slow-stream?events=N&interval_ms=M: N "tick" events M ms apart, taking a stream slot
// like a chat answer does.
void slow_stream(Exchange& exchange, Services& services) {
    // The stream slot is taken before the parameters are read, so a full server answers 503
    // whatever the query.
    auto slot = services.streams.try_take();
    if (!slot) return reply_detail(exchange.response, 503, "Too many open streams");
    const int events = bounded_param(exchange.request, "events", 10, kMaxSlowEvents);
    const auto interval = std::chrono::milliseconds(
        bounded_param(exchange.request, "interval_ms", 1000, kMaxSlowIntervalMs));
    start_event_stream(
        exchange.response, std::move(slot), services.stream_options,
        [events, interval](EventSink& sink) {
            for (int index = 0; index < events; ++index) {
                // Each event except the first waits one interval first, so events=3 with
                // interval_ms=1000 takes about two seconds. A false from wait or send ends the
                // stream early.
                if (index > 0 && !sink.wait(interval)) return;
                if (!sink.send("event: tick\ndata: {\"index\":" + std::to_string(index) + "}\n\n"))
                    return;
            }
        });
}

bool is_json(const httplib::Request& request) {
    const auto type = request.get_header_value("Content-Type");
    // An exact, case-sensitive match, with or without parameters after a semicolon:
    // "application/json; charset=utf-8" passes, and "application/jsonx" does not.
    return type == "application/json" || type.starts_with("application/json;");
}

using Hook = void (*)(Exchange&, Services&);

RouteHandler guarded_hook(Hook hook, Services& services) {
    // Binds services so a plain function becomes a RouteHandler with the same guard as every other
    // hook.
    return guarded_test_hook([hook, &services](Exchange& exchange) { hook(exchange, services); });
}

}  // namespace

RouteHandler guarded_test_hook(RouteHandler hook) {
    return [hook = std::move(hook)](Exchange& exchange) {
        // The Host check runs before the content-type check. GET requests skip the content-type
        // check, so slow-stream needs only a loopback host.
        if (!is_loopback_host_header(exchange.request.get_header_value("Host"))) {
            return reply_detail(exchange.response, 403,
                                "Test hooks answer only on a loopback host.");
        }
        if (exchange.request.method != "GET" && !is_json(exchange.request)) {
            return reply_detail(exchange.response, 415, "Test hooks take only application/json.");
        }
        hook(exchange);
    };
}

void register_test_hook_routes(Router& router, Services& services) {
    router.post("/_test/reset", Access::capability, guarded_hook(reset, services));
    router.post("/_test/users", Access::capability, guarded_hook(create_user, services));
    router.patch("/_test/settings", Access::capability, guarded_hook(change_settings, services));
    router.post("/_test/chat-script", Access::capability, guarded_hook(set_chat_script, services));
    router.get("/_test/slow-stream", Access::capability, guarded_hook(slow_stream, services));
}

}  // namespace veyrak::standin
