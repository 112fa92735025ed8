// Single sign-on without an outside identity provider: the session's authorize address is a small
// page on this server that asks for an account and its password (a second sign-in path, never a
// back door) or lets the user deny; the client polls the session until it is answered "done" once,
// or "error". The page's address carries its own key, not the session id, so whoever sees the
// browser's address cannot collect the token.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "auth/sign_in.hpp"
#include "http/html_page.hpp"
#include "http/json_io.hpp"
#include "routes/routes.hpp"
#include "routes/user_json.hpp"

namespace veyrak::standin {

namespace {

// The only provider id create_session accepts; any other value gets a 404, and so does this one
// while the sso_oidc_enabled setting is off.
constexpr const char* kProviderId = "oidc";
// The path after kApiPrefix for the sign-in page. GET shows the form and POST takes its answer at
// the same address, and create_session builds authorize_url from it.
constexpr const char* kAuthorizePath = "/auth/oidc/authorize";

// The address the browser should open: the configured public address, else the one this request
// came to.
std::string base_url(const httplib::Request& request, const Services& services) {
    auto configured = services.settings.text("public_base_url");
    while (configured.ends_with('/')) configured.pop_back();
    if (!configured.empty()) return configured;
    const auto host = request.get_header_value("Host");
    // The Host header is used only when it is non-empty, at most 255 bytes, and made only of
    // letters, digits and the characters . - : [ ]. A header holding spaces, slashes or quotes
    // therefore cannot shape the address, and services.server_url is used instead.
    const bool plain_host =
        !host.empty() && host.size() <= 255 && std::all_of(host.begin(), host.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) ||
                   (c != '\0' && std::strchr(".-:[]", c));
        });
    // An address built from the request's host always uses the http scheme.
    if (plain_host) return "http://" + host;
    return services.server_url;
}

void reply_page(httplib::Response& response, int status, const std::string& title,
                const std::string& content) {
    response.status = status;
    // The page key is in the page's address: keep it out of referrers, caches and frames.
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    response.set_header("X-Frame-Options", "DENY");
    // Loads nothing from anywhere and allows only inline styles; form-action 'self' keeps the
    // form's POST on this server.
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'; "
                        "frame-ancestors 'none'");
    // The content goes in as HTML, so callers escape any outside text themselves, as
    // reply_sign_in_form does for the error and the key.
    response.set_content(simple_page(title, content), "text/html; charset=utf-8");
}

void reply_sign_in_form(httplib::Response& response, int status, const std::string& page_key,
                        const std::string& provider_name, const std::string& error) {
    std::string content = "<p>Sign in to continue to Veyrak.</p>";
    if (!error.empty())
        content += "<p class=\"error\" role=\"alert\">" + escape_html(error) + "</p>";
    // The form posts back to the same authorize path with the page key in a hidden field, so
    // answer_page reads the key from the body. The two submit buttons share the name "decision",
    // and only the pressed one's value is sent.
    content += std::string("<form method=\"post\" action=\"") + kApiPrefix + kAuthorizePath +
               "\"><input type=\"hidden\" name=\"key\" value=\"" + escape_html(page_key) +
               "\"><label for=\"username\">Username</label>"
               "<input id=\"username\" name=\"username\" autocomplete=\"username\" autofocus>"
               "<label for=\"password\">Password</label>"
               "<input id=\"password\" name=\"password\" type=\"password\" "
               "autocomplete=\"current-password\">"
               "<button type=\"submit\" name=\"decision\" value=\"approve\">Sign in</button>"
               "<button type=\"submit\" name=\"decision\" value=\"deny\">Deny</button></form>";
    reply_page(response, status, provider_name, content);
}

// 410 for every session that is not pending, whether the key is unknown, expired, denied or
// already approved.
void reply_closed_session(httplib::Response& response, const std::string& provider_name) {
    reply_page(response, 410, provider_name,
               "<p>This sign-in request has expired or was already answered. Start again from "
               "Veyrak.</p>");
}

void create_session(Exchange& exchange, Services& services) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto provider_id = fields.required_text("provider_id");
    if (!fields.ok()) return fields.reply(exchange.response);
    if (provider_id != kProviderId || !services.settings.boolean("sso_oidc_enabled")) {
        return reply_detail(exchange.response, 404, "Unknown sign-in provider");
    }
    // The session carries two values: session_id, which the client polls with, and page_key, which
    // alone goes into authorize_url, URL-encoded.
    const auto created = services.sso_sessions.create(provider_id, services.clock());
    reply_json(
        exchange.response, 200,
        {{"session_id", created.session_id},
         {"authorize_url", base_url(exchange.request, services) + kApiPrefix + kAuthorizePath +
                               "?key=" + httplib::detail::encode_query_param(created.page_key)},
         {"expires_in", kSsoSessionLifetime / 1000}});
}

void poll_session(Exchange& exchange, Services& services) {
    const auto now = services.clock();
    std::string token;
    // The session id is the path's ([^/]+) part. The callback is handed a connection and the user
    // id and issues the token through it; its result is kept in token for the approved case below.
    const auto session = services.sso_sessions.take(
        exchange.path_part(1), now, [&](Connection& db, const std::string& user_id) {
            token = services.tokens.issue(db, user_id, now);
        });
    switch (session.state) {
        case SsoState::unknown:
            return reply_detail(exchange.response, 404, "Unknown sign-in session");
        case SsoState::pending:
            return reply_json(exchange.response, 200, {{"status", "pending"}});
        case SsoState::denied:
            return reply_json(exchange.response, 200,
                              {{"status", "error"}, {"error", "Sign-in was denied."}});
        case SsoState::expired:
            return reply_json(exchange.response, 200,
                              {{"status", "error"}, {"error", "The sign-in request expired."}});
        case SsoState::approved:
            break;
    }
    // user_id is dereferenced only once the state is approved. A user removed since approval gets
    // the same 404 as an unknown session.
    const auto user = services.users.find_by_id(*session.user_id);
    if (!user) return reply_detail(exchange.response, 404, "Unknown sign-in session");
    // The successful login and the "sso" sign-in are recorded when the client collects the token,
    // not when the page is answered.
    services.users.record_successful_login(user->id, now);
    record_sign_in(services, *user, "sso");
    reply_json(exchange.response, 200,
               {{"status", "done"},
                {"access_token", token},
                {"user", user_json(*user, services.settings)}});
}

void show_page(Exchange& exchange, Services& services) {
    // A missing key parameter gives an empty string, which is passed to find_by_page as it is.
    const auto page_key = exchange.request.get_param_value("key");
    const auto provider_name = services.settings.text("sso_oidc_name");
    if (services.sso_sessions.find_by_page(page_key, services.clock()).state != SsoState::pending) {
        return reply_closed_session(exchange.response, provider_name);
    }
    reply_sign_in_form(exchange.response, 200, page_key, provider_name, "");
}

// A missing field gives an empty string. A form without a decision therefore goes to the password
// check, and one without a key fails the pending check.
std::string form_value(const httplib::Params& form, const std::string& name) {
    const auto found = form.find(name);
    return found == form.end() ? std::string() : found->second;
}

void answer_page(Exchange& exchange, Services& services) {
    httplib::Params form;
    httplib::detail::parse_query_text(exchange.body, form);
    const auto page_key = form_value(form, "key");
    const auto provider_name = services.settings.text("sso_oidc_name");
    const auto now = services.clock();
    // Checking the session before the password means a closed session never reaches the password
    // check or the lockout counting.
    if (services.sso_sessions.find_by_page(page_key, now).state != SsoState::pending) {
        return reply_closed_session(exchange.response, provider_name);
    }
    // Only the exact value "deny" denies; std::nullopt as the user id marks the denial.
    if (form_value(form, "decision") == "deny") {
        services.sso_sessions.decide(page_key, std::nullopt, now);
        return reply_page(exchange.response, 200, provider_name,
                          "<p>Sign-in denied. You can close this window.</p>");
    }
    const auto outcome = services.password_check.by_name(
        form_value(form, "username"), form_value(form, "password"), services.lockout_policy(), now);
    // Every outcome other than accepted is recorded as a failed "sso" sign-in under the username
    // as typed, before the form is shown again.
    if (outcome.result != SignInResult::accepted)
        record_failed_sign_in(services, form_value(form, "username"), outcome.result, "sso");
    // Each error shows the form again with the same page key, so the user can retry while the
    // session stays pending.
    const auto form_error = [&](int status, const std::string& error) {
        reply_sign_in_form(exchange.response, status, page_key, provider_name, error);
    };
    switch (outcome.result) {
        case SignInResult::wrong_credentials:
            return form_error(401, "Incorrect username or password.");
        case SignInResult::locked:
            return form_error(423, "Too many failed attempts. Try again later.");
        case SignInResult::inactive:
            return form_error(403, "This account is deactivated.");
        case SignInResult::busy:
            return form_error(503, "The server is busy. Try again in a moment.");
        case SignInResult::accepted:
            break;
    }
    // decide can still fail, for example when the session expired between the check above and now;
    // the user then sees the closed page even though the password was right.
    if (!services.sso_sessions.decide(page_key, outcome.user->id, now)) {
        return reply_closed_session(exchange.response, provider_name);
    }
    reply_page(exchange.response, 200, provider_name,
               "<p>You are signed in. You can close this window and return to Veyrak.</p>");
}

}  // namespace

void register_single_sign_on_routes(Router& router, Services& services) {
    router.post("/auth/oidc/session", Access::none,
                [&services](Exchange& exchange) { create_session(exchange, services); });
    router.get("/auth/oidc/session/([^/]+)", Access::capability,
               [&services](Exchange& exchange) { poll_session(exchange, services); });
    router.get(kAuthorizePath, Access::capability,
               [&services](Exchange& exchange) { show_page(exchange, services); });
    router.post(kAuthorizePath, Access::capability,
                [&services](Exchange& exchange) { answer_page(exchange, services); });
}

}  // namespace veyrak::standin
