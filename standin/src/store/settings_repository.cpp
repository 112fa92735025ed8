// Settings keys use the names of the installation's settings record so the administration console
// can later read and write the same values.
#include "store/settings_repository.hpp"

#include <map>
#include <mutex>

namespace veyrak::standin {

namespace {

enum class Kind { boolean, non_negative_integer, positive_integer, text, text_list };

struct SettingSpec {
    Kind kind;
    nlohmann::json default_value;
};

const std::map<std::string, SettingSpec>& specs() {
    static const std::map<std::string, SettingSpec> table = {
        {"auth_local_enabled", {Kind::boolean, true}},
        {"auth_lockout_attempts", {Kind::non_negative_integer, 5}},
        {"auth_lockout_minutes", {Kind::positive_integer, 15}},
        {"session_idle_minutes", {Kind::non_negative_integer, 0}},
        {"sso_oidc_enabled", {Kind::boolean, true}},
        {"sso_oidc_name", {Kind::text, "Stand-in SSO"}},
        {"sso_ldap_enabled", {Kind::boolean, false}},
        {"public_base_url", {Kind::text, ""}},
        // Page origins besides the desktop host's that may call the API from a browser.
        {"cors_allowed_origins", {Kind::text_list, nlohmann::json::array()}},
    };
    return table;
}

std::optional<std::string> type_problem(Kind kind, const nlohmann::json& value) {
    switch (kind) {
        case Kind::boolean:
            if (!value.is_boolean()) return "must be true or false";
            break;
        case Kind::non_negative_integer:
            if (!value.is_number_integer() || value.get<std::int64_t>() < 0) {
                return "must be a whole number of at least 0";
            }
            break;
        case Kind::positive_integer:
            if (!value.is_number_integer() || value.get<std::int64_t>() < 1) {
                return "must be a whole number of at least 1";
            }
            break;
        case Kind::text:
            if (!value.is_string()) return "must be a text";
            break;
        case Kind::text_list:
            if (!value.is_array()) return "must be a list of texts";
            for (const auto& item : value) {
                if (!item.is_string()) return "must be a list of texts";
            }
            break;
    }
    return std::nullopt;
}

}  // namespace

SettingsRepository::SettingsRepository(Database& database)
    : database_(database), stored_(nlohmann::json::object()) {
    auto statement = database_.connection().prepare("SELECT key, value FROM settings");
    while (statement.step()) {
        auto key = statement.text(0);
        auto parsed = nlohmann::json::parse(statement.text(1), nullptr, false);
        const auto spec = specs().find(key);
        // Values of keys this program no longer knows, or of the wrong type, fall back to the
        // default.
        if (spec != specs().end() && !parsed.is_discarded() &&
            !type_problem(spec->second.kind, parsed)) {
            stored_[key] = std::move(parsed);
        }
    }
}

nlohmann::json SettingsRepository::all() const {
    std::shared_lock lock(mutex_);
    auto record = nlohmann::json::object();
    for (const auto& [key, spec] : specs()) {
        record[key] = stored_.contains(key) ? stored_[key] : spec.default_value;
    }
    return record;
}

nlohmann::json SettingsRepository::value(const std::string& key) const {
    std::shared_lock lock(mutex_);
    if (stored_.contains(key)) return stored_[key];
    return specs().at(key).default_value;
}

bool SettingsRepository::boolean(const std::string& key) const {
    return value(key).get<bool>();
}

std::int64_t SettingsRepository::integer(const std::string& key) const {
    return value(key).get<std::int64_t>();
}

std::string SettingsRepository::text(const std::string& key) const {
    return value(key).get<std::string>();
}

std::vector<std::string> SettingsRepository::text_list(const std::string& key) const {
    return value(key).get<std::vector<std::string>>();
}

std::vector<SettingProblem> SettingsRepository::update(const nlohmann::json& changes) {
    std::vector<SettingProblem> problems;
    for (const auto& [key, value] : changes.items()) {
        const auto spec = specs().find(key);
        if (spec == specs().end()) {
            problems.push_back({key, "is not a known setting"});
        } else if (auto problem = type_problem(spec->second.kind, value)) {
            problems.push_back({key, *problem});
        }
    }
    if (!problems.empty()) return problems;
    std::unique_lock lock(mutex_);
    database_.immediate([&](Connection& db) {
        for (const auto& [key, value] : changes.items()) {
            db.prepare(
                  "INSERT INTO settings (key, value) VALUES (?, ?) "
                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value")
                .bind(1, key)
                .bind(2, value.dump())
                .run();
        }
    });
    for (const auto& [key, value] : changes.items()) stored_[key] = value;
    return problems;
}

void SettingsRepository::reset() {
    std::unique_lock lock(mutex_);
    database_.connection().execute("DELETE FROM settings");
    stored_ = nlohmann::json::object();
}

}  // namespace veyrak::standin
