/*
 * Turns endpoint records and metrics blocks into the JSON the administration console reads. Absent
 * optional values become null, either through optional_number or through inline checks. The stored
 * key is reduced to an api_key_set flag, and a last-check time in milliseconds is passed through
 * format_timestamp. metrics_json nests the median first-token time under ttft_ms.p50 and the
 * average rate under tokens_per_s.avg.
 */
#include "routes/fleet_json.hpp"

namespace veyrak::standin {

nlohmann::json optional_number(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json endpoint_json(const EndpointRecord& record) {
    return {{"id", record.id},
            {"name", record.name},
            {"base_url", record.base_url},
            {"enabled", record.enabled},
            {"weight", record.weight},
            {"api_key_set", record.api_key.has_value()},
            {"healthy", record.healthy ? nlohmann::json(*record.healthy) : nullptr},
            {"last_checked_at", record.last_checked_ms
                                    ? nlohmann::json(format_timestamp(*record.last_checked_ms))
                                    : nullptr},
            {"last_error", record.last_error ? nlohmann::json(*record.last_error) : nullptr},
            {"request_overrides", record.request_overrides},
            {"models", record.models}};
}

nlohmann::json metrics_json(const MetricsBlock& block) {
    return {{"window_minutes", kMetricsWindowMinutes},
            {"in_flight", block.in_flight},
            {"requests_total", block.requests_total},
            {"errors_total", block.errors_total},
            {"ttft_ms", {{"p50", optional_number(block.ttft_p50)}}},
            {"tokens_per_s", {{"avg", optional_number(block.tokens_per_s_avg)}}}};
}

}  // namespace veyrak::standin
