// JSON columns are written with dump() and read back leniently: a value that no longer parses
// reads as none rather than failing the whole list.
#include "store/endpoints_repository.hpp"

namespace veyrak::standin {

namespace {

// The column order here is the index order read() relies on; changing one means changing the
// other.
constexpr const char* kColumns =
    "SELECT id, name, base_url, enabled, weight, sealed_api_key, healthy, last_checked_ms, "
    "last_error, request_overrides, models, created_ms FROM model_endpoints ";

// Missing or unparsable text yields the fallback; parse with exceptions turned off returns a
// discarded value instead of throwing.
nlohmann::json parse_or(const std::optional<std::string>& text, nlohmann::json fallback) {
    if (!text) return fallback;
    auto parsed = nlohmann::json::parse(*text, nullptr, false);
    return parsed.is_discarded() ? fallback : parsed;
}

// A JSON null, meaning no overrides, is stored as SQL NULL rather than as the text null.
std::optional<std::string> json_text(const nlohmann::json& value) {
    if (value.is_null()) return std::nullopt;
    return value.dump();
}

}  // namespace

EndpointRecord EndpointsRepository::read(const Statement& row) const {
    EndpointRecord record;
    record.id = row.text(0);
    record.name = row.text(1);
    record.base_url = row.text(2);
    record.enabled = row.integer(3) != 0;
    record.weight = row.real(4);
    // The key is opened with secrets_ only when the row holds one; a NULL column leaves api_key
    // empty.
    if (const auto sealed = row.optional_text(5)) record.api_key = secrets_.open(*sealed);
    // NULL health and check time stay unset, which is how an endpoint that was never probed reads.
    if (!row.is_null(6)) record.healthy = row.integer(6) != 0;
    if (!row.is_null(7)) record.last_checked_ms = row.integer(7);
    record.last_error = row.optional_text(8);
    record.request_overrides = parse_or(row.optional_text(9), nullptr);
    record.models = parse_or(row.optional_text(10), nlohmann::json::array());
    // Valid JSON that is not an array, such as an object, is also replaced by an empty array, so
    // models is always an array after read.
    if (!record.models.is_array()) record.models = nlohmann::json::array();
    record.created_ms = row.integer(11);
    return record;
}

std::vector<EndpointRecord> EndpointsRepository::list() {
    // Ids are random: rows made in the same millisecond keep the order they were made in.
    auto statement =
        database_.connection().prepare(std::string(kColumns) + "ORDER BY created_ms, rowid");
    std::vector<EndpointRecord> records;
    while (statement.step()) records.push_back(read(statement));
    return records;
}

std::optional<EndpointRecord> EndpointsRepository::find(const std::string& id) {
    auto statement = database_.connection().prepare(std::string(kColumns) + "WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return read(statement);
}

void EndpointsRepository::insert(const EndpointRecord& record) {
    // enabled is stored as 0 or 1; health, check time, error and models are not written here, and
    // record_probe fills them later.
    database_.connection()
        .prepare(
            "INSERT INTO model_endpoints (id, name, base_url, enabled, weight, sealed_api_key, "
            "request_overrides, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .bind(1, record.id)
        .bind(2, record.name)
        .bind(3, record.base_url)
        .bind(4, std::int64_t{record.enabled})
        .bind_real(5, record.weight)
        .bind(6, record.api_key ? std::optional(secrets_.seal(*record.api_key)) : std::nullopt)
        .bind(7, json_text(record.request_overrides))
        .bind(8, record.created_ms)
        .run();
}

// Probe results (health, error, models) are left untouched, so an edit keeps what the last probe
// found; a missing api_key clears the stored key.
bool EndpointsRepository::update(const EndpointRecord& record) {
    auto& db = database_.connection();
    db.prepare(
          "UPDATE model_endpoints SET name = ?, base_url = ?, enabled = ?, weight = ?, "
          "sealed_api_key = ?, request_overrides = ? WHERE id = ?")
        .bind(1, record.name)
        .bind(2, record.base_url)
        .bind(3, std::int64_t{record.enabled})
        .bind_real(4, record.weight)
        .bind(5, record.api_key ? std::optional(secrets_.seal(*record.api_key)) : std::nullopt)
        .bind(6, json_text(record.request_overrides))
        .bind(7, record.id)
        .run();
    // Zero changed rows means no endpoint had this id.
    return db.changes() > 0;
}

bool EndpointsRepository::remove(const std::string& id) {
    auto& db = database_.connection();
    db.prepare("DELETE FROM model_endpoints WHERE id = ?").bind(1, id).run();
    return db.changes() > 0;
}

void EndpointsRepository::record_probe(const std::string& id, const ProbeOutcome& outcome) {
    auto statement = database_.connection().prepare(
        "UPDATE model_endpoints SET healthy = ?, last_error = ?, last_checked_ms = ?, "
        "models = COALESCE(?, models) WHERE id = ?");
    // COALESCE keeps the stored models when the outcome has none, while health, error and time are
    // overwritten on every probe, so a probe with no error clears last_error.
    statement.bind(1, std::int64_t{outcome.healthy})
        .bind(2, outcome.error)
        .bind(3, outcome.checked_ms)
        .bind(4, outcome.models ? std::optional(outcome.models->dump()) : std::nullopt)
        .bind(5, id)
        .run();
}

// Only last_error changes; healthy and last_checked_ms keep the last probe's values.
void EndpointsRepository::record_error(const std::string& id, const std::string& error) {
    database_.connection()
        .prepare("UPDATE model_endpoints SET last_error = ? WHERE id = ?")
        .bind(1, error)
        .bind(2, id)
        .run();
}

void EndpointsRepository::delete_all() {
    // Runs through execute, so nothing reports how many rows were removed.
    database_.connection().execute("DELETE FROM model_endpoints");
}

}  // namespace veyrak::standin
