// Model endpoints for administrators: list, create, edit, delete, probe and live metrics. The API
// key is write-only: answers say only whether one is stored.
#include <cmath>

#include "crypto/secrets.hpp"
#include "fleet/endpoint_changes.hpp"
#include "fleet/endpoint_probe.hpp"
#include "fleet/upstream_address.hpp"
#include "http/json_io.hpp"
#include "http/text_trim.hpp"
#include "routes/fleet_json.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Every handler below answers with this same 404 text, whether the id is unknown or the store
// refuses the write.
constexpr const char* kNotFound = "Endpoint not found";
constexpr size_t kMaxNameLength = 200;
constexpr size_t kMaxAddressLength = 2048;
// Upper end of the weight range checked in read_changes; the lower end is 1, so a weight of 0 or a
// negative weight is refused.
constexpr double kMaxWeight = 1'000'000;

// A text field of the write body, trimmed; problems are added to `fields`.
std::optional<std::string> text_field(const nlohmann::json& body, const char* name, bool required,
                                      FieldReader& fields) {
    // A missing field is a problem only when it is required; either way, nullopt tells the caller
    // the field was not given. A present value that is not a string is reported as string_type.
    const auto found = body.find(name);
    if (found == body.end()) {
        if (required) fields.problem(name, "Field required", "missing");
        return std::nullopt;
    }
    if (!found->is_string()) {
        fields.problem(name, "Input should be a valid string", "string_type");
        return std::nullopt;
    }
    // Trimming happens before any length check, so "  abc  " counts as 3 characters.
    return trimmed(found->get<std::string>());
}

// Collects every field problem before answering, so one reply lists them all. With creating set,
// name and base_url are required; an update may send any subset. Returns nullopt once that reply
// is written.
std::optional<EndpointChanges> read_changes(const nlohmann::json& body, bool creating,
                                            httplib::Response& response) {
    FieldReader fields(body);
    EndpointChanges changes;
    changes.name = text_field(body, "name", creating, fields);
    // Checked on the trimmed text: "   " trims to empty and is refused, and so is a name of 201
    // characters.
    if (changes.name && (changes.name->empty() || changes.name->size() > kMaxNameLength))
        fields.problem("name", "Must be 1 to 200 characters", "value_error");
    changes.base_url = text_field(body, "base_url", creating, fields);
    // Text longer than the limit is refused before parse_upstream_address is tried, since the ||
    // stops at the first true test.
    if (changes.base_url && (changes.base_url->size() > kMaxAddressLength ||
                             !parse_upstream_address(*changes.base_url))) {
        fields.problem("base_url", "Must be an http:// or https:// address with a host",
                       "value_error");
    }
    if (const auto enabled = body.find("enabled"); enabled != body.end()) {
        if (enabled->is_boolean())
            changes.enabled = enabled->get<bool>();
        else
            fields.problem("enabled", "Input should be a valid boolean", "bool_type");
    }
    if (const auto weight = body.find("weight"); weight != body.end()) {
        // The checks short-circuit, so get<double> is reached only for numbers. NaN and infinity
        // fail isfinite, and 0.5 or 1000001 fall outside the range.
        const bool valid = weight->is_number() && std::isfinite(weight->get<double>()) &&
                           weight->get<double>() >= 1 && weight->get<double>() <= kMaxWeight;
        if (valid)
            changes.weight = weight->get<double>();
        else
            fields.problem("weight", "Must be a number from 1 to 1000000", "value_error");
    }
    if (const auto overrides = body.find("request_overrides"); overrides != body.end()) {
        // null is accepted and passed on as null. This differs from leaving the field out, which
        // leaves request_overrides unset in the changes.
        if (overrides->is_object() || overrides->is_null())
            changes.request_overrides = *overrides;
        else
            fields.problem("request_overrides", "Must be a JSON object", "dict_type");
    }
    // A blank key keeps the stored one, as leaving the field out does.
    if (auto key = text_field(body, "api_key", false, fields); key && !key->empty())
        changes.api_key = std::move(key);
    // Nothing is returned to apply while any field had a problem, so a body with one bad field
    // changes nothing.
    if (!fields.ok()) {
        fields.reply(response);
        return std::nullopt;
    }
    return changes;
}

void list(Exchange& exchange, ModelFleet& fleet) {
    auto items = nlohmann::json::array();
    // Each record goes through endpoint_json, so the list never carries a key, only api_key_set.
    for (const auto& record : fleet.endpoints.list()) items.push_back(endpoint_json(record));
    reply_json(exchange.response, 200, {{"items", items}});
}

void create(Exchange& exchange, ModelFleet& fleet, const Clock& clock) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    const auto changes = read_changes(*body, true, exchange.response);
    if (!changes) return;
    EndpointRecord record;
    // The id and the creation time come from random_id and the clock, never from the body.
    record.id = random_id();
    record.created_ms = clock();
    // A new record starts with an empty override object before the validated changes are laid over
    // it.
    record.request_overrides = nlohmann::json::object();
    apply_endpoint_changes(record, *changes);
    fleet.endpoints.insert(record);
    // The answer is read back from the store after insert rather than built from the local record.
    reply_json(exchange.response, 201, endpoint_json(*fleet.endpoints.find(record.id)));
}

void update(Exchange& exchange, ModelFleet& fleet) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    // The body is validated before the id is looked up, so a bad body answers with field problems
    // even for an unknown id.
    const auto changes = read_changes(*body, false, exchange.response);
    if (!changes) return;
    auto record = fleet.endpoints.find(exchange.path_part(1));
    if (!record) return reply_detail(exchange.response, 404, kNotFound);
    apply_endpoint_changes(*record, *changes);
    // A refused update answers the same 404 as an unknown id.
    if (!fleet.endpoints.update(*record)) return reply_detail(exchange.response, 404, kNotFound);
    reply_json(exchange.response, 200, endpoint_json(*fleet.endpoints.find(record->id)));
}

void remove(Exchange& exchange, ModelFleet& fleet) {
    if (!fleet.endpoints.remove(exchange.path_part(1)))
        return reply_detail(exchange.response, 404, kNotFound);
    // Deletion answers 204 with no body.
    exchange.response.status = 204;
}

void probe(Exchange& exchange, ModelFleet& fleet, const Clock& clock) {
    const auto record = fleet.endpoints.find(exchange.path_part(1));
    if (!record) return reply_detail(exchange.response, 404, kNotFound);
    const auto result = probe_endpoint(*record);
    // The outcome is stored: healthy is true exactly when no error came back. It is stored
    // together with the error, the models list and the current clock time.
    fleet.endpoints.record_probe(record->id, {!result.error, result.error, result.models, clock()});
    // Absent values become null, and models falls back to an empty array.
    reply_json(exchange.response, 200,
               {{"error", result.error ? nlohmann::json(*result.error) : nullptr},
                {"ttft_ms", optional_number(result.ttft_ms)},
                {"tokens_per_s", optional_number(result.tokens_per_s)},
                {"supports_thinking_toggle", result.supports_thinking_toggle
                                                 ? nlohmann::json(*result.supports_thinking_toggle)
                                                 : nullptr},
                {"models", result.models.value_or(nlohmann::json::array())}});
}

void metrics(Exchange& exchange, ModelFleet& fleet) {
    const auto record = fleet.endpoints.find(exchange.path_part(1));
    if (!record) return reply_detail(exchange.response, 404, kNotFound);
    const auto measured = fleet.metrics.endpoint(record->id);
    auto answer = metrics_json(measured.all);
    // per_model is always present, as an empty object when no model has been measured.
    answer["per_model"] = nlohmann::json::object();
    for (const auto& [model, block] : measured.per_model) {
        auto model_block = metrics_json(block);
        answer["per_model"][model] = std::move(model_block);
    }
    reply_json(exchange.response, 200, answer);
}

}  // namespace

void register_endpoint_routes(Router& router, ModelFleet& fleet, Clock clock) {
    // The capture group makes the endpoint id path part 1 for every handler below.
    constexpr const char* kOne = "/admin/endpoints/([^/]+)";
    const auto one = std::string(kOne);
    // The handlers hold fleet by reference, so fleet must outlive the router. The clock is copied
    // into each lambda that needs it.
    router.get("/admin/endpoints", Access::administrator,
               [&fleet](Exchange& exchange) { list(exchange, fleet); });
    router.post("/admin/endpoints", Access::administrator,
                [&fleet, clock](Exchange& exchange) { create(exchange, fleet, clock); });
    router.patch(one, Access::administrator,
                 [&fleet](Exchange& exchange) { update(exchange, fleet); });
    router.del(one, Access::administrator,
               [&fleet](Exchange& exchange) { remove(exchange, fleet); });
    router.post(one + "/probe", Access::administrator,
                [&fleet, clock](Exchange& exchange) { probe(exchange, fleet, clock); });
    router.get(one + "/metrics", Access::administrator,
               [&fleet](Exchange& exchange) { metrics(exchange, fleet); });
}

}  // namespace veyrak::standin
