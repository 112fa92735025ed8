// The installation's settings record: known keys with their defaults, types and ranges, kept in
// memory and in the database. Write-only secrets are never kept, only whether one is set.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace veyrak::standin {

struct SettingProblem {
    std::string key;
    std::string message;
};

// Reads are served from memory (the CORS check reads a setting on every request); writes go to the
// database first and then replace the copy in memory.
class SettingsRepository {
  public:
    explicit SettingsRepository(Database& database);

    nlohmann::json all() const;
    bool boolean(const std::string& key) const;
    std::int64_t integer(const std::string& key) const;
    std::string text(const std::string& key) const;
    // A text that may be null ("none chosen"); nullopt for null.
    std::optional<std::string> nullable_text(const std::string& key) const;
    std::vector<std::string> text_list(const std::string& key) const;

    // Checks every key and value against its type and range first; stores nothing and returns the
    // problems when there is any.
    std::vector<SettingProblem> update(const nlohmann::json& changes);
    // Back to the defaults.
    void reset();

  private:
    nlohmann::json value(const std::string& key) const;

    Database& database_;
    mutable std::shared_mutex mutex_;
    nlohmann::json stored_;
};

// The model a turn that names none goes to, and the one offered first; nothing when unset or empty.
std::optional<std::string> default_model(const SettingsRepository& settings);

}  // namespace veyrak::standin
