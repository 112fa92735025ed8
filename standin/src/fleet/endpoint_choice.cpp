/*
 * Picks the endpoint that answers a model, and lists the models the chat can offer, both from the
 * same endpoint records. serves_model matches a name against each model entry's id and aliases,
 * and choose_endpoint uses it to filter before drawing by weight. offered_models lists ids only,
 * never aliases, and merges the health of every enabled endpoint that lists the same id.
 */
#include "fleet/endpoint_choice.hpp"

#include <map>

namespace veyrak::standin {

bool serves_model(const EndpointRecord& endpoint, const std::string& model) {
    for (const auto& entry : endpoint.models) {
        if (entry.value("id", "") == model) return true;
        const auto aliases = entry.find("aliases");
        // A missing or non-array aliases field just means the entry has no aliases.
        if (aliases == entry.end() || !aliases->is_array()) continue;
        for (const auto& alias : *aliases) {
            if (alias == model) return true;
        }
    }
    return false;
}

std::optional<EndpointRecord> choose_endpoint(const std::vector<EndpointRecord>& endpoints,
                                              const std::string& model, double draw) {
    std::vector<const EndpointRecord*> serving;
    double total = 0;
    for (const auto& endpoint : endpoints) {
        // Disabled endpoints and those with zero or negative weight are never chosen and add
        // nothing to the total.
        if (!endpoint.enabled || endpoint.weight <= 0 || !serves_model(endpoint, model)) continue;
        serving.push_back(&endpoint);
        total += endpoint.weight;
    }
    if (serving.empty()) return std::nullopt;
    // Walks the cumulative weights. With weights 1 and 3 the total is 4, and a draw of 0.5 gives
    // point 2. That passes the first endpoint (2 ≥ 1, leaving 1) and lands in the second.
    double point = draw * total;
    for (const auto* endpoint : serving) {
        if (point < endpoint->weight) return *endpoint;
        point -= endpoint->weight;
    }
    // Reached only when rounding leaves point at or above the last weight; the last endpoint then
    // takes the draw.
    return *serving.back();
}

nlohmann::json offered_models(const std::vector<EndpointRecord>& endpoints) {
    auto items = nlohmann::json::array();
    std::map<std::string, size_t> index_of;
    for (const auto& endpoint : endpoints) {
        if (!endpoint.enabled) continue;
        for (const auto& entry : endpoint.models) {
            const auto id = entry.value("id", "");
            if (id.empty()) continue;
            // try_emplace keeps the position and record of the first endpoint that lists an id. A
            // later endpoint with the same id only adds to its health, never to its tool_mode or
            // vision.
            auto [found, added] = index_of.try_emplace(id, items.size());
            if (added) {
                nlohmann::json record = {{"id", id}, {"name", id}, {"healthy", nullptr}};
                if (entry.contains("tool_mode")) record["tool_mode"] = entry["tool_mode"];
                if (const auto vision = entry.find("supports_vision");
                    vision != entry.end() && vision->is_boolean()) {
                    record["supports_vision"] = *vision;
                    record["input_modalities"] =
                        *vision ? nlohmann::json{"text", "image"} : nlohmann::json{"text"};
                }
                items.push_back(std::move(record));
            }
            // true overrides anything, and false is written only while the value is still null. So
            // one failing endpoint never hides another's success, in whatever order they come.
            auto& healthy = items[found->second]["healthy"];
            if (endpoint.healthy == true)
                healthy = true;
            else if (endpoint.healthy == false && healthy.is_null())
                healthy = false;
        }
    }
    return items;
}

}  // namespace veyrak::standin
