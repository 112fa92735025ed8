// Model endpoints as plain records, in the order they were added. The API key is sealed on the way
// in and opened on the way out, so the table never holds it in the clear.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "crypto/sealed_secrets.hpp"
#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct EndpointRecord {
    std::string id;
    std::string name;
    std::string base_url;
    bool enabled = true;
    double weight = 1;
    std::optional<std::string> api_key;  // sent upstream as the bearer; never answered
    std::optional<bool> healthy;         // nothing until a probe ran
    std::optional<Milliseconds> last_checked_ms;
    std::optional<std::string> last_error;
    nlohmann::json request_overrides;                 // an object, or null for none
    nlohmann::json models = nlohmann::json::array();  // model entries of the last probe
    Milliseconds created_ms = 0;
};

// What a probe found out about an endpoint.
struct ProbeOutcome {
    bool healthy = false;
    std::optional<std::string> error;
    std::optional<nlohmann::json> models;  // kept as they were when the probe found none
    Milliseconds checked_ms = 0;
};

class EndpointsRepository {
  public:
    EndpointsRepository(Database& database, const SealedSecrets& secrets)
        : database_(database), secrets_(secrets) {}

    std::vector<EndpointRecord> list();
    std::optional<EndpointRecord> find(const std::string& id);
    void insert(const EndpointRecord& record);
    // Replaces what an administrator edits (name, address, switch, weight, key, overrides);
    // false when the endpoint does not exist.
    bool update(const EndpointRecord& record);
    bool remove(const std::string& id);
    void record_probe(const std::string& id, const ProbeOutcome& outcome);
    // The latest failure met while serving a turn through the endpoint.
    void record_error(const std::string& id, const std::string& error);
    void delete_all();

  private:
    EndpointRecord read(const Statement& row) const;

    Database& database_;
    const SealedSecrets& secrets_;
};

}  // namespace veyrak::standin
