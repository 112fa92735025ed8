// Routing metrics of the endpoint fleet over a rolling window: requests in flight, requests and
// errors, time to first token and generation speed, per endpoint and per model. Kept in memory
// only; a restart starts a new window.
#pragma once

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "store/timestamps.hpp"

namespace veyrak::standin {

inline constexpr std::int64_t kMetricsWindowMinutes = 15;

struct TurnSample {
    Milliseconds at = 0;
    bool error = false;
    std::optional<double> ttft_ms;
    std::optional<double> tokens_per_s;
};

struct MetricsBlock {
    std::int64_t in_flight = 0;
    std::int64_t requests_total = 0;
    std::int64_t errors_total = 0;
    std::optional<double> ttft_p50;
    std::optional<double> ttft_p95;
    std::optional<double> tokens_per_s_avg;
};

struct EndpointMetrics {
    MetricsBlock all;
    std::vector<std::pair<std::string, MetricsBlock>> per_model;  // by model id
};

// Nearest-rank percentile of the values (0 < percent ≤ 100); nothing for no values.
std::optional<double> percentile(std::vector<double> values, double percent);

class FleetMetrics {
  public:
    explicit FleetMetrics(Clock clock) : clock_(std::move(clock)) {}

    void started(const std::string& endpoint_id, const std::string& model);
    // Ends what started() began; a turn whose client left is not counted either way.
    void finished(const std::string& endpoint_id, const std::string& model,
                  std::optional<TurnSample> sample);

    EndpointMetrics endpoint(const std::string& endpoint_id);
    MetricsBlock fleet();
    void clear();

  private:
    struct Series {
        std::int64_t in_flight = 0;
        std::deque<TurnSample> samples;
    };
    using Key = std::pair<std::string, std::string>;  // endpoint id, model

    MetricsBlock summary(const std::vector<const Series*>& series, Milliseconds since) const;
    Milliseconds window_start() const;

    Clock clock_;
    std::mutex mutex_;
    std::map<Key, Series> series_;
};

}  // namespace veyrak::standin
