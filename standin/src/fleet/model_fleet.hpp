// What the chat and the administration routes share about the endpoint fleet.
#pragma once

#include "fleet/fleet_metrics.hpp"
#include "store/endpoints_repository.hpp"

namespace veyrak::standin {

struct ModelFleet {
    EndpointsRepository& endpoints;
    FleetMetrics& metrics;
};

}  // namespace veyrak::standin
