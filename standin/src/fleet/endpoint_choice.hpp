// Which endpoint answers a model: a choice weighted by the endpoints' weights among the enabled
// ones that serve the model under its id or one of its aliases; and the models the chat offers.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/endpoints_repository.hpp"

namespace veyrak::standin {

bool serves_model(const EndpointRecord& endpoint, const std::string& model);

// `draw` is uniform in [0, 1); the same draw always picks the same endpoint.
std::optional<EndpointRecord> choose_endpoint(const std::vector<EndpointRecord>& endpoints,
                                              const std::string& model, double draw);

// The model records of the enabled endpoints' models, each id once in the order first met:
// healthy when an endpoint serving it answered its last probe, false when every one that was
// probed failed, null before any probe.
nlohmann::json offered_models(const std::vector<EndpointRecord>& endpoints);

}  // namespace veyrak::standin
