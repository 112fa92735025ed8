// Settings keys use the names of the installation's settings record so the administration console
// can later read and write the same values.
#include "store/settings_repository.hpp"

#include <map>
#include <mutex>
#include <string_view>

namespace veyrak::standin {

namespace {

// The kind decides which checks value_problem applies and how a value is stored and read back.
enum class Kind {
    boolean,
    integer,  // a whole number within [minimum, maximum]
    text,
    nullable_text,  // null means "none chosen"
    web_address,    // empty, or http:// or https:// followed by something
    text_list,
    role_map,  // group name → role id, or null
    secret,    // write-only: only whether one is set is kept and answered, as "<key>_set"
};

// minimum and maximum matter only for integer settings; default_value is what readers get while no
// valid value is stored.
struct SettingSpec {
    Kind kind;
    nlohmann::json default_value;
    std::int64_t minimum = 0;
    std::int64_t maximum = 0;
};

// Upper bounds for integer settings: token counts, the minutes in a 365-day year and the days in a
// century of 365-day years.
constexpr std::int64_t kMaxTokens = 10'000'000;
constexpr std::int64_t kMinutesInAYear = 525'600;
constexpr std::int64_t kDaysInACentury = 36'500;

// Builds an integer spec whose lower bound is always 0; fallback is the value answered until one
// is saved.
SettingSpec whole_number(std::int64_t fallback, std::int64_t maximum) {
    return {Kind::integer, fallback, 0, maximum};
}

// Numbers start at 0 because the console sends 0 for a cleared number field.
const std::map<std::string, SettingSpec>& specs() {
    // The helpers are rebuilt on each call, but the table is a function-local static, built once
    // on first use and safe to initialise concurrently under C++ rules.
    const auto text = [](const char* fallback) { return SettingSpec{Kind::text, fallback}; };
    const SettingSpec boolean_off{Kind::boolean, false};
    const SettingSpec boolean_on{Kind::boolean, true};
    const SettingSpec role_map{Kind::role_map, nullptr};
    const SettingSpec secret{Kind::secret, false};
    // The std::map keeps keys sorted, which is also the order all() walks them in.
    static const std::map<std::string, SettingSpec> table = {
        {"web_search_enabled", boolean_off},
        {"web_search_url", text("")},
        {"default_model", {Kind::nullable_text, nullptr}},
        {"max_context_tokens", whole_number(32'768, kMaxTokens)},
        {"max_tokens", whole_number(0, kMaxTokens)},
        {"summary_threshold_tokens", whole_number(24'576, kMaxTokens)},
        {"brand_name", text("")},
        {"global_instructions", text("")},
        {"rag_rerank_enabled", boolean_off},
        {"rag_embedding_model", text("")},
        {"rag_rerank_model", text("")},
        {"code_execution_enabled", boolean_off},
        {"public_base_url", {Kind::web_address, ""}},
        {"ocr_enabled", boolean_off},
        {"ocr_languages", text("eng")},
        {"auth_local_enabled", boolean_on},
        {"auth_lockout_attempts", whole_number(5, 1000)},
        {"auth_lockout_minutes", whole_number(15, kMinutesInAYear)},
        {"session_idle_minutes", whole_number(0, kMinutesInAYear)},
        {"pii_mask_cards", boolean_off},
        {"sso_oidc_enabled", boolean_on},
        {"sso_oidc_name", text("Stand-in SSO")},
        {"sso_oidc_issuer", text("")},
        {"sso_oidc_client_id", text("")},
        {"sso_oidc_client_secret", secret},
        {"sso_oidc_scopes", text("openid profile email")},
        {"sso_oidc_group_claim", text("groups")},
        {"sso_oidc_role_map", role_map},
        {"sso_oidc_auto_provision", boolean_off},
        {"sso_ldap_enabled", boolean_off},
        {"sso_ldap_url", text("")},
        {"sso_ldap_start_tls", boolean_off},
        {"sso_ldap_bind_dn", text("")},
        {"sso_ldap_bind_password", secret},
        {"sso_ldap_user_base", text("")},
        {"sso_ldap_user_filter", text("(uid={username})")},
        {"sso_ldap_group_attr", text("memberOf")},
        {"sso_ldap_role_map", role_map},
        {"sso_ldap_auto_provision", boolean_off},
        {"audit_syslog_url", text("")},
        {"audit_syslog_format", text("rfc5424")},
        {"audit_syslog_ca", text("")},
        {"audit_hec_url", text("")},
        {"audit_hec_token", secret},
        {"retention_conversations_days", whole_number(0, kDaysInACentury)},
        {"retention_attachments_days", whole_number(0, kDaysInACentury)},
        {"retention_audit_pseudonymize_days", whole_number(0, kDaysInACentury)},
        // Page origins besides the desktop host's that may call the API from a browser.
        {"cors_allowed_origins", {Kind::text_list, nlohmann::json::array()}},
    };
    return table;
}

bool is_web_address(const std::string& text) {
    for (const std::string_view scheme : {"http://", "https://"}) {
        if (text.size() > scheme.size() && text.starts_with(scheme)) return true;
    }
    return false;
}

// Returns the problem as text for the setting's kind, or nothing when the value fits.
std::optional<std::string> value_problem(const SettingSpec& spec, const nlohmann::json& value) {
    switch (spec.kind) {
        case Kind::boolean:
            if (!value.is_boolean()) return "must be true or false";
            break;
        // nlohmann stores non-negative integers parsed from JSON as unsigned, which cannot fall
        // below the 0 minimum, so only the upper bound is tested for them; negatives take the
        // signed branch. For max_tokens, -1 and 10,000,001 are refused, 0 and 10,000,000 pass, and
        // 5.0 fails the integer test.
        case Kind::integer: {
            const bool in_range =
                value.is_number_integer() &&
                (value.is_number_unsigned()
                     ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(spec.maximum)
                     : value.get<std::int64_t>() >= spec.minimum &&
                           value.get<std::int64_t>() <= spec.maximum);
            if (!in_range) {
                return "must be a whole number from " + std::to_string(spec.minimum) + " to " +
                       std::to_string(spec.maximum);
            }
            break;
        }
        case Kind::text:
            if (!value.is_string()) return "must be a text";
            break;
        case Kind::nullable_text:
            if (!value.is_string() && !value.is_null()) return "must be a text or null";
            break;
        // The empty text is accepted as no address; any other text must pass is_web_address.
        case Kind::web_address:
            if (!value.is_string() ||
                (!value.get<std::string>().empty() && !is_web_address(value.get<std::string>()))) {
                return "must be empty or an http:// or https:// address";
            }
            break;
        // An empty list passes; a single non-text item rejects the whole list.
        case Kind::text_list:
            if (!value.is_array()) return "must be a list of texts";
            for (const auto& item : value) {
                if (!item.is_string()) return "must be a list of texts";
            }
            break;
        // JSON object keys are always texts, so only the role ids are checked; an empty object
        // passes.
        case Kind::role_map:
            if (value.is_null()) break;
            if (!value.is_object()) return "must map group names to role ids, or be null";
            for (const auto& [group, role] : value.items()) {
                if (!role.is_string()) return "must map group names to role ids, or be null";
            }
            break;
        case Kind::secret:
            if (!value.is_string() && !value.is_null()) return "must be a text or null";
            break;
    }
    return std::nullopt;
}

// What the database keeps for a value: a secret's text is dropped, only whether one is set stays.
nlohmann::json stored_form(const SettingSpec& spec, const nlohmann::json& value) {
    // A non-empty text maps to true, while null and the empty text map to false, so sending either
    // of those clears a secret.
    if (spec.kind == Kind::secret) return value.is_string() && !value.get<std::string>().empty();
    return value;
}

// A secret is kept as the boolean from stored_form, so it is checked as such rather than as the
// text it arrived as.
bool valid_stored(const SettingSpec& spec, const nlohmann::json& stored) {
    return spec.kind == Kind::secret ? stored.is_boolean() : !value_problem(spec, stored);
}

}  // namespace

// Loads every stored row once into stored_, which serves all later reads. Parsing with exceptions
// off marks bad JSON as discarded instead of throwing.
SettingsRepository::SettingsRepository(Database& database)
    : database_(database), stored_(nlohmann::json::object()) {
    auto statement = database_.connection().prepare("SELECT key, value FROM settings");
    while (statement.step()) {
        auto key = statement.text(0);
        auto parsed = nlohmann::json::parse(statement.text(1), nullptr, false);
        const auto spec = specs().find(key);
        // Values of keys this program no longer knows, or of the wrong type, fall back to the
        // default.
        if (spec != specs().end() && !parsed.is_discarded() && valid_stored(spec->second, parsed)) {
            stored_[key] = std::move(parsed);
        }
    }
}

nlohmann::json SettingsRepository::all() const {
    std::shared_lock lock(mutex_);
    auto record = nlohmann::json::object();
    for (const auto& [key, spec] : specs()) {
        // Missing keys answer the spec default; a secret is answered only as true or false under
        // its _set key, never as its text.
        const auto& value = stored_.contains(key) ? stored_[key] : spec.default_value;
        record[spec.kind == Kind::secret ? key + "_set" : key] = value;
    }
    // The stand-in runs no code for the model, so it can never isolate it.
    record["code_execution_sandbox"] = "unavailable";
    return record;
}

// Reads under a shared lock; an unknown key makes specs().at throw std::out_of_range.
nlohmann::json SettingsRepository::value(const std::string& key) const {
    std::shared_lock lock(mutex_);
    if (stored_.contains(key)) return stored_[key];
    return specs().at(key).default_value;
}

// The typed readers expect the key's kind to match T; stored values passed value_problem, so a
// matching key converts without error.
bool SettingsRepository::boolean(const std::string& key) const {
    return value(key).get<bool>();
}

std::int64_t SettingsRepository::integer(const std::string& key) const {
    return value(key).get<std::int64_t>();
}

std::string SettingsRepository::text(const std::string& key) const {
    return value(key).get<std::string>();
}

// A null value, meaning none chosen, becomes an empty optional.
std::optional<std::string> SettingsRepository::nullable_text(const std::string& key) const {
    const auto stored = value(key);
    if (stored.is_null()) return std::nullopt;
    return stored.get<std::string>();
}

std::vector<std::string> SettingsRepository::text_list(const std::string& key) const {
    return value(key).get<std::vector<std::string>>();
}

// Every key is validated before anything is written, so a batch with one bad entry changes nothing
// and returns one problem for each bad key.
std::vector<SettingProblem> SettingsRepository::update(const nlohmann::json& changes) {
    std::vector<SettingProblem> problems;
    for (const auto& [key, value] : changes.items()) {
        const auto spec = specs().find(key);
        if (spec == specs().end()) {
            problems.push_back({key, "is not a known setting"});
        } else if (auto problem = value_problem(spec->second, value)) {
            problems.push_back({key, *problem});
        }
    }
    if (!problems.empty()) return problems;
    // The exclusive lock covers both the database write and the cache update, so readers never see
    // the cache disagree with a half-saved batch; if the transaction throws, stored_ stays as it
    // was.
    std::unique_lock lock(mutex_);
    database_.immediate([&](Connection& db) {
        for (const auto& [key, value] : changes.items()) {
            // Upserts each key with its stored form dumped to JSON text, so a secret's text never
            // reaches the table.
            db.prepare(
                  "INSERT INTO settings (key, value) VALUES (?, ?) "
                  "ON CONFLICT (key) DO UPDATE SET value = excluded.value")
                .bind(1, key)
                .bind(2, stored_form(specs().at(key), value).dump())
                .run();
        }
    });
    // The cache takes the same stored form as the table, matching what the constructor would load
    // on the next start.
    for (const auto& [key, value] : changes.items()) {
        stored_[key] = stored_form(specs().at(key), value);
    }
    // Empty at this point, meaning every change was applied.
    return problems;
}

// Deleting every row and emptying the cache makes every setting answer its default again.
void SettingsRepository::reset() {
    std::unique_lock lock(mutex_);
    database_.connection().execute("DELETE FROM settings");
    stored_ = nlohmann::json::object();
}

// An empty default_model text counts as no choice, the same as null.
std::optional<std::string> default_model(const SettingsRepository& settings) {
    auto chosen = settings.nullable_text("default_model");
    if (chosen && chosen->empty()) return std::nullopt;
    return chosen;
}

}  // namespace veyrak::standin
