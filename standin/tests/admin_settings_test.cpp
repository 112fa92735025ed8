// The settings record: every writable key has a type and a range; a value outside them is refused
// with 422 naming the field, and everything the console sends back as it loaded it is accepted.
#include <gtest/gtest.h>

#include "endpoint_table.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Builds the expected refusal for one field: a detail array holding a single problem located at
// body and that field, with type value_error.
json refused(const std::string& field) {
    return {{"detail", {{{"loc", {"body", field}}, {"type", "value_error"}}}}};
}

// Every row of the table is a PATCH of the settings record made as the administrator. The body is
// serialised here with dump, and the row's status and expected answer are kept as given.
EndpointCase patch(std::string name, const json& body, int status, json expected) {
    return {std::move(name), "PATCH", "/api/v1/admin/settings", body.dump(), "admin",
            nullptr,         status,  std::move(expected)};
}

// Adds nothing to EndpointTable; each parameter row is handed unchanged to its run.
class SettingsRanges : public EndpointTable {};

TEST_P(SettingsRanges, RefuseOutsideTheRangeAndAcceptWhatTheConsoleSends) {
    run(GetParam());
}

// Each refused row names the one field at fault. The largest_unsigned body is parsed from text so
// that it carries 18446744073709551615, the largest unsigned 64-bit value. Accepted rows list only
// some of the keys they send in their expected answer, so the rest of the record is not checked
// there.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsRanges,
    ::testing::Values(
        patch("negative_lockout_attempts", {{"auth_lockout_attempts", -1}}, 422,
              refused("auth_lockout_attempts")),
        patch("negative_idle_minutes", {{"session_idle_minutes", -5}}, 422,
              refused("session_idle_minutes")),
        patch("fractional_lockout_minutes", {{"auth_lockout_minutes", 1.5}}, 422,
              refused("auth_lockout_minutes")),
        patch("number_as_text", {{"auth_lockout_attempts", "5"}}, 422,
              refused("auth_lockout_attempts")),
        patch("beyond_the_maximum", {{"max_tokens", 100'000'000'000LL}}, 422,
              refused("max_tokens")),
        patch("largest_unsigned", json::parse(R"({"max_tokens":18446744073709551615})"), 422,
              refused("max_tokens")),
        patch("ftp_public_address", {{"public_base_url", "ftp://files.corp.internal"}}, 422,
              refused("public_base_url")),
        patch("script_public_address", {{"public_base_url", "javascript:alert(1)"}}, 422,
              refused("public_base_url")),
        patch("scheme_only_public_address", {{"public_base_url", "https://"}}, 422,
              refused("public_base_url")),
        patch("null_where_text_is_kept", {{"brand_name", nullptr}}, 422, refused("brand_name")),
        patch("role_map_as_list", {{"sso_oidc_role_map", {"admin"}}}, 422,
              refused("sso_oidc_role_map")),
        patch("role_map_with_a_number", {{"sso_ldap_role_map", {{"analysts", 1}}}}, 422,
              refused("sso_ldap_role_map")),
        patch("secret_as_number", {{"audit_hec_token", 5}}, 422, refused("audit_hec_token")),
        patch("read_only_flag", {{"audit_hec_token_set", true}}, 422,
              refused("audit_hec_token_set")),
        patch("unknown_key", {{"sso_oidc_secret", "x"}}, 422, refused("sso_oidc_secret")),
        patch("cleared_numbers",
              {{"auth_lockout_attempts", 0},
               {"auth_lockout_minutes", 0},
               {"session_idle_minutes", 0},
               {"max_context_tokens", 0},
               {"retention_attachments_days", 0}},
              200, {{"auth_lockout_attempts", 0}, {"max_context_tokens", 0}}),
        patch("unset_addresses", {{"public_base_url", ""}, {"web_search_url", ""}}, 200,
              {{"public_base_url", ""}}),
        patch("https_address", {{"public_base_url", "https://core.corp.internal/veyrak"}}, 200,
              {{"public_base_url", "https://core.corp.internal/veyrak"}}),
        patch("nulls_the_record_holds",
              {{"default_model", nullptr},
               {"sso_oidc_role_map", nullptr},
               {"sso_ldap_role_map", nullptr}},
              200, {{"default_model", nullptr}, {"sso_oidc_role_map", nullptr}}),
        patch("role_map", {{"sso_oidc_role_map", {{"ad-analysts", "member"}}}}, 200,
              {{"sso_oidc_role_map", {{"ad-analysts", "member"}}}}),
        patch("secret_set_and_cleared",
              {{"sso_oidc_client_secret", "client secret"}, {"sso_ldap_bind_password", nullptr}},
              200, {{"sso_oidc_client_secret_set", true}, {"sso_ldap_bind_password_set", false}}),
        patch("largest_values",
              {{"auth_lockout_attempts", 1000},
               {"session_idle_minutes", 525'600},
               {"retention_conversations_days", 36'500}},
              200, {{"session_idle_minutes", 525'600}})),
    case_name);

class SettingsRecord : public EndpointTable {
  protected:
    // A null body, the default, sends an empty body as GET needs. Any other value is dumped, so a
    // JSON null itself can never be sent as the body.
    Reply as_admin(const std::string& method, const json& body = nullptr) {
        return server.send(method, "/api/v1/admin/settings", body.is_null() ? "" : body.dump(),
                           caller_headers("admin"));
    }
};

TEST_F(SettingsRecord, TheRecordAsLoadedIsAcceptedBackUnchanged) {
    // The keys the console copies into its PATCH when they are present in what it loaded.
    const std::vector<std::string> writable = {
        "web_search_enabled",
        "web_search_url",
        "default_model",
        "max_context_tokens",
        "max_tokens",
        "summary_threshold_tokens",
        "brand_name",
        "global_instructions",
        "rag_rerank_enabled",
        "code_execution_enabled",
        "public_base_url",
        "auth_local_enabled",
        "auth_lockout_attempts",
        "auth_lockout_minutes",
        "session_idle_minutes",
        "sso_oidc_enabled",
        "sso_oidc_name",
        "sso_oidc_issuer",
        "sso_oidc_client_id",
        "sso_oidc_client_secret",
        "sso_oidc_scopes",
        "sso_oidc_group_claim",
        "sso_oidc_role_map",
        "sso_oidc_auto_provision",
        "sso_ldap_enabled",
        "sso_ldap_url",
        "sso_ldap_start_tls",
        "sso_ldap_bind_dn",
        "sso_ldap_bind_password",
        "sso_ldap_user_base",
        "sso_ldap_user_filter",
        "sso_ldap_group_attr",
        "sso_ldap_role_map",
        "sso_ldap_auto_provision",
        "pii_mask_cards",
        "audit_syslog_url",
        "audit_syslog_format",
        "audit_syslog_ca",
        "audit_hec_url",
        "audit_hec_token",
        "ocr_enabled",
        "ocr_languages",
        "rag_embedding_model",
        "rag_rerank_model",
        "retention_conversations_days",
        "retention_attachments_days",
        "retention_audit_pseudonymize_days",
    };
    // Pins the count at 47 so that a key added to or dropped from the list is noticed here.
    ASSERT_EQ(writable.size(), 47u);
    const auto loaded = as_admin("GET");
    ASSERT_EQ(loaded.status, 200);
    // Only the keys the loaded record holds are copied, as the console does.
    json sent = json::object();
    for (const auto& key : writable) {
        if (loaded.body.contains(key)) sent[key] = loaded.body[key];
    }
    // Only the write-only secrets are absent from the record.
    EXPECT_EQ(sent.size(), writable.size() - 3);
    // The three keys missing from the copy are the secrets, answered only through flags such as
    // audit_hec_token_set. Sending the rest back must succeed and leave the record equal, key for
    // key, to what was loaded.
    const auto saved = as_admin("PATCH", sent);
    EXPECT_EQ(saved.status, 200) << saved.text;
    EXPECT_EQ(saved.body, loaded.body);
}

TEST_F(SettingsRecord, ARefusedPatchChangesNothingAndSecretsAreNeverAnswered) {
    const auto before = as_admin("GET");
    // One valid change is sent together with two out-of-range values.
    const auto refusal = as_admin(
        "PATCH", {{"brand_name", "Renamed"}, {"session_idle_minutes", -1}, {"max_tokens", -2}});
    EXPECT_EQ(refusal.status, 422);
    // Both bad fields are reported in one answer, not only the first.
    EXPECT_EQ(refusal.body["detail"].size(), 2u) << refusal.text;
    // The valid brand_name was not applied either: a refused patch leaves the whole record as it
    // was.
    EXPECT_EQ(as_admin("GET").body, before.body);

    const auto saved = as_admin("PATCH", {{"audit_hec_token", "hec token value"}});
    ASSERT_EQ(saved.status, 200);
    // The secret must appear nowhere in the answer text, only as its _set flag.
    EXPECT_EQ(saved.text.find("hec token value"), std::string::npos);
    EXPECT_FALSE(saved.body.contains("audit_hec_token"));
    EXPECT_EQ(saved.body["audit_hec_token_set"], true);
    // After a restart the flag is still true, so the secret outlives the running server.
    server.restart();
    EXPECT_EQ(as_admin("GET").body["audit_hec_token_set"], true);
}

}  // namespace
}  // namespace veyrak::standin::testing
