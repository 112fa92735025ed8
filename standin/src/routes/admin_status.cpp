// The installation's readiness, the fleet's routing metrics and the host's load, for the
// administration console's Setup, Overview and Server pages.
#include <set>

#include "http/json_io.hpp"
#include "routes/fleet_json.hpp"
#include "routes/routes.hpp"
#include "store/knowledge_repository.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kDatabaseEngine = "SQLite";
// One day in milliseconds, 86,400,000, used to count users who signed in within the last 24 hours.
constexpr Milliseconds kDayMs = 24 * 60 * 60 * 1000;

// "ok" when every enabled endpoint answered its last probe, "warn" when some did, "blocked" when
// none did (or there are none).
std::string fleet_state(std::int64_t enabled, std::int64_t healthy) {
    // With 3 enabled endpoints, 3 healthy gives ok, 2 gives warn and 0 gives blocked.
    if (healthy == 0) return "blocked";
    return healthy >= enabled ? "ok" : "warn";
}

void status(Exchange& exchange, const StatusSources& sources) {
    const auto endpoints = sources.fleet.endpoints.list();
    std::int64_t enabled = 0;
    std::int64_t healthy = 0;
    std::int64_t unchecked = 0;
    std::set<std::string> models;
    for (const auto& endpoint : endpoints) {
        // Only enabled endpoints count as healthy, while unchecked counts every endpoint, enabled
        // or not, that has no probe result yet.
        if (endpoint.enabled) ++enabled;
        if (endpoint.enabled && endpoint.healthy == true) ++healthy;
        if (!endpoint.healthy) ++unchecked;
        // The set merges model ids across endpoints, so two endpoints serving the same id count
        // once; models without an id add an empty string, which is erased below.
        for (const auto& model : endpoint.models) models.insert(model.value("id", ""));
    }
    models.erase("");
    // default_model_set and the web search and code execution entries are read from the settings
    // record, web search counting as configured only with a non-empty URL.
    const auto& settings = sources.services.settings;
    reply_json(
        exchange.response, 200,
        {{"endpoints",
          {{"state", fleet_state(enabled, healthy)},
           {"total", endpoints.size()},
           {"healthy", healthy},
           {"unchecked", unchecked}}},
         {"models", {{"total", models.size()}}},
         {"default_model_set", default_model(settings).has_value()},
         {"knowledge",
          {{"kbs", sources.counts.knowledge_bases()},
           {"documents_ready", sources.counts.library_documents(kStatusReady)},
           {"documents_error", sources.counts.library_documents(kStatusError)}}},
         {"org",
          {{"users", sources.counts.users()}, {"departments", sources.counts.departments()}}},
         {"web_search",
          {{"enabled", settings.boolean("web_search_enabled")},
           {"configured", !settings.text("web_search_url").empty()}}},
         {"code_execution",
          {{"enabled", settings.boolean("code_execution_enabled")},
           {"sandbox", settings.all()["code_execution_sandbox"]}}},
         {"database", {{"engine", kDatabaseEngine}}},
         {"backups", {{"visible", false}}}});
}

void overview(Exchange& exchange, const StatusSources& sources) {
    // Starts from the fleet's routing metrics and adds the number of users signed in since one day
    // before the service clock's now.
    auto answer = metrics_json(sources.fleet.metrics.fleet());
    answer["active_users_24h"] =
        sources.counts.users_signed_in_since(sources.services.clock() - kDayMs);
    reply_json(exchange.response, 200, answer);
}

nlohmann::json optional_bytes(const std::optional<std::uint64_t>& value) {
    // Absent figures become JSON null rather than being left out, so the console sees every key.
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json host_json(const HostFigures& host, const std::filesystem::path& disk_path) {
    nlohmann::json cpu = {{"percent", optional_number(host.cpu_percent)},
                          {"load_1", nullptr},
                          {"load_5", nullptr},
                          {"load_15", nullptr},
                          {"cores", host.cores ? nlohmann::json(*host.cores) : nullptr}};
    // The three load averages stay null unless the host reported them together.
    if (host.load) {
        cpu["load_1"] = host.load->one;
        cpu["load_5"] = host.load->five;
        cpu["load_15"] = host.load->fifteen;
    }
    nlohmann::json answer = {{"cpu", cpu},
                             {"memory",
                              {{"used_bytes", optional_bytes(host.memory.used_bytes)},
                               {"total_bytes", optional_bytes(host.memory.total_bytes)},
                               {"process_rss_bytes", optional_bytes(host.process_rss_bytes)},
                               {"limit_bytes", optional_bytes(host.memory_limit_bytes)}}}};
    // Without disk figures the disk key is left out of the answer entirely, unlike the memory
    // figures, which become null.
    if (host.disk) {
        answer["disk"] = {{"free_bytes", host.disk->free_bytes},
                          {"total_bytes", host.disk->total_bytes},
                          {"path", disk_path.string()}};
    }
    return answer;
}

// Adds the database file and its write-ahead log beside it, named with a -wal suffix. A missing
// log adds nothing, but if the main file cannot be sized the whole answer is nullopt, which shows
// as a null size.
std::optional<std::uint64_t> database_size(const std::filesystem::path& file) {
    std::error_code error;
    std::uint64_t total = 0;
    for (const auto& part : {file, std::filesystem::path(file.string() + "-wal")}) {
        const auto size = std::filesystem::file_size(part, error);
        if (!error)
            total += size;
        else if (part == file)
            return std::nullopt;
    }
    return total;
}

void system_metrics(Exchange& exchange, const StatusSources& sources) {
    // now is read once and used for the uptime below, which is clamped at zero if the clock reads
    // earlier than the start and cut to whole seconds, so 90,500 ms since start gives 90.
    const auto now = sources.services.clock();
    auto loads = nlohmann::json::array();
    for (const auto& endpoint : sources.fleet.endpoints.list()) {
        // Each endpoint's figures are taken from the all block the metrics store keeps for its id.
        const auto block = sources.fleet.metrics.endpoint(endpoint.id).all;
        loads.push_back(
            {{"id", endpoint.id},
             {"name", endpoint.name},
             {"base_url", endpoint.base_url},
             {"enabled", endpoint.enabled},
             {"healthy", endpoint.healthy ? nlohmann::json(*endpoint.healthy) : nullptr},
             {"in_flight", block.in_flight},
             {"ttft_ms",
              {{"p50", optional_number(block.ttft_p50)}, {"p95", optional_number(block.ttft_p95)}}},
             {"tokens_per_s", {{"avg", optional_number(block.tokens_per_s_avg)}}},
             {"requests", {{"total", block.requests_total}, {"errors", block.errors_total}}},
             {"last_error", endpoint.last_error ? nlohmann::json(*endpoint.last_error) : nullptr},
             // The endpoints are reached through the plain completion interface only.
             {"engine", nullptr}});
    }
    // The sandbox entry shows unavailable when code execution is switched on and off otherwise.
    const bool code_execution = sources.services.settings.boolean("code_execution_enabled");
    reply_json(exchange.response, 200,
               {{"core",
                 {{"version", kServerVersion},
                  {"uptime_s", std::max<Milliseconds>(now - sources.started_ms, 0) / 1000},
                  {"started_at", format_timestamp(sources.started_ms)},
                  {"sandbox", code_execution ? "unavailable" : "off"}}},
                {"host", host_json(sources.host.read(sources.data_folder), sources.data_folder)},
                {"database",
                 {{"size_bytes", optional_bytes(database_size(sources.database_file))},
                  {"engine", kDatabaseEngine}}},
                {"endpoints", loads}});
}

}  // namespace

void register_admin_status_routes(Router& router, StatusSources& sources) {
    // All three readings are for administrators only; each handler reads the shared sources afresh
    // on every request.
    router.get("/admin/status", Access::administrator,
               [&sources](Exchange& exchange) { status(exchange, sources); });
    router.get("/admin/metrics/overview", Access::administrator,
               [&sources](Exchange& exchange) { overview(exchange, sources); });
    router.get("/admin/system/metrics", Access::administrator,
               [&sources](Exchange& exchange) { system_metrics(exchange, sources); });
}

}  // namespace veyrak::standin
