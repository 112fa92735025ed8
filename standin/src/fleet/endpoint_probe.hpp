// A probe of a model endpoint: which models it lists, how fast a short streamed answer comes, and
// whether each model calls tools natively.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "store/endpoints_repository.hpp"

namespace veyrak::standin {

struct ProbeResult {
    std::optional<std::string> error;  // set when the endpoint cannot serve a chat
    std::optional<double> ttft_ms;
    std::optional<double> tokens_per_s;
    std::optional<bool> supports_thinking_toggle;  // never found out by this probe
    std::optional<nlohmann::json> models;          // entries, when the list could be read
};

// Model entries from the answer of "{base_url}/models": id, aliases, context length and vision
// as far as the answer says them; the tool mode is not known yet.
nlohmann::json model_entries(const nlohmann::json& answer);

ProbeResult probe_endpoint(const EndpointRecord& endpoint);

}  // namespace veyrak::standin
