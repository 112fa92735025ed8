// An administrator's edit of an endpoint, applied to its record. A stored key never follows the
// address to another origin: it was given for the old server, so it is dropped unless the same edit
// brings a new one.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/endpoints_repository.hpp"

namespace veyrak::standin {

struct EndpointChanges {
    std::optional<std::string> name;
    std::optional<std::string> base_url;
    std::optional<bool> enabled;
    std::optional<double> weight;
    std::optional<nlohmann::json> request_overrides;  // an object or null
    std::optional<std::string> api_key;               // a new key; never empty
};

void apply_endpoint_changes(EndpointRecord& record, const EndpointChanges& changes);

}  // namespace veyrak::standin
