// Samples older than the window are dropped when they are read, so an idle server holds at most one
// window of them.
#include "fleet/fleet_metrics.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace veyrak::standin {

namespace {

// 15 minutes is 900 000 ms.
constexpr Milliseconds kWindowMs = kMetricsWindowMinutes * 60'000;

}  // namespace

// Nearest rank: rank = ceil(percent / 100 × n), clamped to 1..n. For 10 values, 95 gives ceil(9.5)
// = 10, the largest, and 50 gives the fifth smallest. values arrives by value because it is sorted
// here.
std::optional<double> percentile(std::vector<double> values, double percent) {
    if (values.empty()) return std::nullopt;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<size_t>(std::ceil(percent / 100.0 * values.size()));
    return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

Milliseconds FleetMetrics::window_start() const {
    return clock_() - kWindowMs;
}

void FleetMetrics::started(const std::string& endpoint_id, const std::string& model) {
    std::lock_guard lock(mutex_);
    // The series for an endpoint and model pair is created on first use.
    ++series_[{endpoint_id, model}].in_flight;
}

void FleetMetrics::finished(const std::string& endpoint_id, const std::string& model,
                            std::optional<TurnSample> sample) {
    std::lock_guard lock(mutex_);
    auto& series = series_[{endpoint_id, model}];
    // Clamped at zero, so a finished() after clear() recreates the series at 0, not -1.
    series.in_flight = std::max<std::int64_t>(series.in_flight - 1, 0);
    // A turn without a sample only ends its in-flight count.
    if (sample) series.samples.push_back(*sample);
}

MetricsBlock FleetMetrics::summary(const std::vector<const Series*>& series,
                                   Milliseconds since) const {
    MetricsBlock block;
    std::vector<double> ttft;
    std::vector<double> rates;
    for (const auto* one : series) {
        // in_flight is summed regardless of the window. Samples count only from since on, and a
        // sample without timings still counts as a request.
        block.in_flight += one->in_flight;
        for (const auto& sample : one->samples) {
            if (sample.at < since) continue;
            ++block.requests_total;
            if (sample.error) ++block.errors_total;
            if (sample.ttft_ms) ttft.push_back(*sample.ttft_ms);
            if (sample.tokens_per_s) rates.push_back(*sample.tokens_per_s);
        }
    }
    block.ttft_p50 = percentile(ttft, 50);
    block.ttft_p95 = percentile(ttft, 95);
    // Mean of the per-turn rates, rounded to one decimal; nothing when no turn in the window had a
    // rate.
    if (!rates.empty()) {
        const double average = std::accumulate(rates.begin(), rates.end(), 0.0) / rates.size();
        block.tokens_per_s_avg = std::round(average * 10) / 10;
    }
    return block;
}

EndpointMetrics FleetMetrics::endpoint(const std::string& endpoint_id) {
    std::lock_guard lock(mutex_);
    const auto since = window_start();
    EndpointMetrics metrics;
    std::vector<const Series*> all;
    for (auto& [key, series] : series_) {
        if (key.first != endpoint_id) continue;
        // Pruning stops at the first sample inside the window; summary still checks every sample's
        // time against since.
        while (!series.samples.empty() && series.samples.front().at < since)
            series.samples.pop_front();
        all.push_back(&series);
        // Models with nothing in flight and nothing in the window are left out of per_model but
        // still count toward all. per_model follows the map's order, by model id.
        if (series.in_flight > 0 || !series.samples.empty())
            metrics.per_model.emplace_back(key.second, summary({&series}, since));
    }
    metrics.all = summary(all, since);
    return metrics;
}

MetricsBlock FleetMetrics::fleet() {
    std::lock_guard lock(mutex_);
    std::vector<const Series*> all;
    // Nothing is pruned here; summary skips old samples, which go only when endpoint() reads their
    // endpoint.
    for (const auto& [key, series] : series_) all.push_back(&series);
    return summary(all, window_start());
}

void FleetMetrics::clear() {
    std::lock_guard lock(mutex_);
    // Drops in-flight counts as well as samples.
    series_.clear();
}

}  // namespace veyrak::standin
