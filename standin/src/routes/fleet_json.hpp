// The endpoint record and the metrics blocks as the administration console reads them.
#pragma once

#include <nlohmann/json.hpp>

#include "fleet/fleet_metrics.hpp"
#include "store/endpoints_repository.hpp"

namespace veyrak::standin {

// Never holds the key, only whether one is stored.
nlohmann::json endpoint_json(const EndpointRecord& record);

// window_minutes, in_flight, requests_total, errors_total, ttft_ms.p50, tokens_per_s.avg.
nlohmann::json metrics_json(const MetricsBlock& block);

nlohmann::json optional_number(const std::optional<double>& value);

}  // namespace veyrak::standin
