// Sign-in methods, password sign-in, the current user and the password change.
#include "auth/sign_in.hpp"
#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/routes.hpp"
#include "routes/user_json.hpp"

namespace veyrak::standin {

namespace {

// Counted in characters, not bytes; see character_count.
constexpr size_t kMinimumPasswordLength = 12;

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx). For example, "é" is 0xC3
// 0xA9: only 0xC3 is counted, which gives 1.
size_t character_count(const std::string& text) {
    size_t count = 0;
    for (const unsigned char byte : text) count += (byte & 0xC0) != 0x80;
    return count;
}

// Reachable without signing in, so the sign-in screen can learn which methods are on. The OIDC
// list is empty when OIDC is off, and holds one entry when it is on.
void providers(Exchange& exchange, Services& services) {
    auto oidc = nlohmann::json::array();
    if (services.settings.boolean("sso_oidc_enabled")) {
        oidc.push_back({{"id", "oidc"}, {"name", services.settings.text("sso_oidc_name")}});
    }
    reply_json(exchange.response, 200,
               {{"local", services.settings.boolean("auth_local_enabled")},
                {"ldap", services.settings.boolean("sso_ldap_enabled")},
                {"oidc", oidc}});
}

// The reply is 423. locked_until is added only when the check reports a time.
void reply_locked(httplib::Response& response, std::optional<Milliseconds> until) {
    auto body =
        nlohmann::json{{"detail", "Too many failed attempts. The account is temporarily locked."}};
    if (until) body["locked_until"] = format_timestamp(*until);
    reply_json(response, 423, body);
}

void reply_hashing_busy(httplib::Response& response) {
    reply_detail(response, 503,
                 "The server is busy checking other passwords. Try again in a moment.");
}

void login(Exchange& exchange, Services& services) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto username = fields.required_text("username");
    const auto password = fields.required_text("password");
    // Both fields are validated before any password work starts.
    if (!fields.ok()) return fields.reply(exchange.response);

    const auto now = services.clock();
    auto outcome =
        services.password_check.by_name(username, password, services.lockout_policy(), now);
    // Every result other than accepted is recorded, busy included.
    if (outcome.result != SignInResult::accepted)
        record_failed_sign_in(services, username, outcome.result, "password");
    switch (outcome.result) {
        case SignInResult::wrong_credentials:
            return reply_detail(exchange.response, 401, "Incorrect username or password");
        case SignInResult::locked:
            return reply_locked(exchange.response, outcome.locked_until);
        case SignInResult::inactive:
            return reply_detail(exchange.response, 403, "This account is deactivated.");
        case SignInResult::busy:
            return reply_hashing_busy(exchange.response);
        case SignInResult::accepted:
            break;
    }
    // This is reached only for accepted, since the switch returns on every other result.
    auto& user = *outcome.user;
    // Administrators keep password sign-in when it is off for everyone else, so a broken single
    // sign-on can still be repaired.
    if (!services.settings.boolean("auth_local_enabled") && !user.role.is_admin) {
        // The password matched, but the attempt is still recorded as a failed sign-in, with the
        // result accepted.
        record_failed_sign_in(services, user.username, SignInResult::accepted, "password");
        return reply_detail(exchange.response, 403,
                            "Password sign-in is disabled. Use your organisation account.");
    }
    // The store and the local copy are both updated, so the user JSON in this reply shows the new
    // login time.
    services.users.record_successful_login(user.id, now);
    user.last_login = now;
    // The token is issued only after every check has passed.
    const auto token = services.tokens.issue(user.id, now);
    record_sign_in(services, user, "password");
    reply_json(exchange.response, 200,
               {{"access_token", token},
                {"token_type", "bearer"},
                {"user", user_json(user, services.settings)},
                {"must_change_password", user.must_change_password}});
}

void me(Exchange& exchange, Services& services) {
    reply_json(exchange.response, 200, user_json(exchange.caller->user, services.settings));
}

void change_password(Exchange& exchange, Services& services) {
    const auto& caller = *exchange.caller;
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto old_password = fields.required_text("old_password");
    const auto new_password = fields.required_text("new_password");
    // Length is checked only when both fields are present, so a missing field is not also reported
    // as too short.
    if (fields.ok() && character_count(new_password) < kMinimumPasswordLength) {
        fields.problem(
            "new_password",
            "String should have at least " + std::to_string(kMinimumPasswordLength) + " characters",
            "string_too_short");
    }
    if (!fields.ok()) return fields.reply(exchange.response);
    // Wrong current passwords count toward the lockout like sign-in guesses, since a stolen token
    // would otherwise allow unlimited guessing. 400 and 423 rather than 401: neither signs the
    // client out.
    const auto check = services.password_check.current_password(
        caller.user, old_password, services.lockout_policy(), services.clock());
    switch (check.result) {
        case SignInResult::wrong_credentials:
            return reply_detail(exchange.response, 400, "The current password is incorrect.");
        case SignInResult::locked:
            return reply_locked(exchange.response, check.locked_until);
        case SignInResult::busy:
            return reply_hashing_busy(exchange.response);
        // Unlike at sign-in, inactive does not stop the change here.
        case SignInResult::inactive:
        case SignInResult::accepted:
            break;
    }
    // Reached only after the current password has been confirmed, so this answer never tells
    // whether a guessed old password was right.
    if (new_password == old_password) {
        return reply_detail(exchange.response, 400,
                            "The new password must differ from the current one.");
    }
    std::string new_hash;
    // A busy hasher answers 503 just as at sign-in, and nothing is stored.
    try {
        new_hash = services.passwords.hash(new_password);
    } catch (const HashingBusy&) {
        return reply_hashing_busy(exchange.response);
    }
    services.users.set_password(caller.user.id, new_hash);
    // All other sessions of the user are signed out, while the caller's own token keeps working.
    services.tokens.revoke_all_but(caller.user.id, caller.token);
    // The reply is 204 with no body.
    exchange.response.status = 204;
}

}  // namespace

void register_auth_routes(Router& router, Services& services) {
    router.get("/auth/providers", Access::none,
               [&services](Exchange& exchange) { providers(exchange, services); });
    router.post("/auth/login", Access::none,
                [&services](Exchange& exchange) { login(exchange, services); });
    // These two routes stay open to users who must still change their password, so they can load
    // their profile and make the change.
    router.get("/auth/me", Access::member_pending_change_allowed,
               [&services](Exchange& exchange) { me(exchange, services); });
    router.post("/auth/change-password", Access::member_pending_change_allowed,
                [&services](Exchange& exchange) { change_password(exchange, services); });
}

}  // namespace veyrak::standin
