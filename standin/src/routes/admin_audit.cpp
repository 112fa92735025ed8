// The audit trail for administrators: the filtered list, the JSONL export and the chain check, and
// the one place that records administrators' changes. Request bodies never enter an entry: they
// can carry passwords and secrets.
#include "http/json_io.hpp"
#include "http/text_trim.hpp"
#include "routes/access_gate.hpp"
#include "routes/download_reply.hpp"
#include "routes/query_params.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Upper bound for limit; it matches the 200 in the error message.
constexpr std::int64_t kMaxPageSize = 200;

// Empty user_id or kind parameters mean no filter. Every invalid parameter is recorded first and
// answered in a single reply. Without limit or offset, the filter keeps its own defaults.
void list(Exchange& exchange, AuditRepository& entries) {
    const auto& request = exchange.request;
    FieldReader problems(nlohmann::json::object());
    AuditFilter filter;
    if (auto user = request.get_param_value("user_id"); !user.empty()) filter.user_id = user;
    if (auto kind = request.get_param_value("kind"); !kind.empty()) filter.kind = kind;
    const auto window = read_day_window(request, problems);
    filter.from = window.from;
    filter.to = window.to;
    filter.text = trimmed(request.get_param_value("q"));
    if (request.has_param("limit")) {
        if (const auto limit = whole_number(request.get_param_value("limit"), 1, kMaxPageSize))
            filter.limit = *limit;
        else
            problems.problem("limit", "Must be a whole number from 1 to 200", "value_error");
    }
    if (request.has_param("offset")) {
        if (const auto offset = whole_number(request.get_param_value("offset"), 0, 999'999'999))
            filter.offset = *offset;
        else
            problems.problem("offset", "Must be a whole number of at least 0", "value_error");
    }
    // All problems found above, including those in the day window, go back together before any
    // search runs.
    if (!problems.ok()) return problems.reply(exchange.response);
    const auto page = entries.search(filter);
    auto items = nlohmann::json::array();
    for (const auto& row : page.items) items.push_back(audit_entry_json(row));
    reply_json(exchange.response, 200, {{"items", items}, {"total", page.total}});
}

// Builds the entire body in memory: one JSON object per line, each ending in "\n", in the order
// each_in_order gives. A bad day window is refused the same way as in list.
void export_lines(Exchange& exchange, AuditRepository& entries) {
    FieldReader problems(nlohmann::json::object());
    const auto window = read_day_window(exchange.request, problems);
    if (!problems.ok()) return problems.reply(exchange.response);
    std::string lines;
    entries.each_in_order(window.from, window.to, [&lines](const AuditRow& row) {
        lines += audit_entry_json(row).dump() + "\n";
    });
    reply_download(exchange.response, "veyrak-audit.jsonl", std::move(lines),
                   "application/x-ndjson");
}

// first_bad_id and last_hash are sent as JSON null when the report has no value for them.
void verify(Exchange& exchange, AuditTrail& trail) {
    const auto report = trail.verify();
    reply_json(exchange.response, 200,
               {{"ok", report.ok},
                {"checked", report.checked},
                {"first_bad_id", report.first_bad_id ? nlohmann::json(*report.first_bad_id)
                                                     : nlohmann::json(nullptr)},
                {"last_hash",
                 report.last_hash ? nlohmann::json(*report.last_hash) : nlohmann::json(nullptr)}});
}

}  // namespace

// All three routes require an administrator. The handlers capture the repositories by reference,
// so those must outlive the router.
void register_admin_audit_routes(Router& router, AuditTrail& trail, AuditRepository& entries) {
    router.get("/admin/audit", Access::administrator,
               [&entries](Exchange& exchange) { list(exchange, entries); });
    router.get("/admin/audit/export", Access::administrator,
               [&entries](Exchange& exchange) { export_lines(exchange, entries); });
    router.get("/admin/audit/verify", Access::administrator,
               [&trail](Exchange& exchange) { verify(exchange, trail); });
}

// Records only changing requests that succeeded (2xx) under the admin path of the API, and only
// when check_access set a caller. Example: a POST to kApiPrefix + "/admin/departments" answered
// 201 is stored as "POST /admin/departments" with its method, path and status. GETs and failed
// changes leave no entry.
void record_admin_action(const Exchange& exchange, AuditTrail& trail) {
    const auto& request = exchange.request;
    const std::string prefix = std::string(kApiPrefix) + "/admin/";
    const auto status = exchange.response.status;
    if (request.method == "GET" || !request.path.starts_with(prefix) || status < 200 ||
        status > 299 || !exchange.caller) {
        return;
    }
    // The path names records by id only, so the entry names no other person.
    const auto path = request.path.substr(std::string(kApiPrefix).size());
    trail.record("admin_action", &exchange.caller->user, request.method + " " + path,
                 {{"method", request.method}, {"path", path}, {"status", status}});
}

// The username and method appear both in the readable message and in the details.
void record_sign_in(Services& services, const UserRecord& user, std::string_view method) {
    services.record("login", &user,
                    "Signed in as " + user.username + " (" + std::string(method) + ")",
                    {{"username", user.username}, {"method", method}});
}

void record_failed_sign_in(Services& services, const std::string& username, SignInResult result,
                           std::string_view method) {
    // Maps each result to a stored reason. An accepted result reaching this point is recorded as
    // "method_disabled".
    std::string reason;
    switch (result) {
        case SignInResult::wrong_credentials:
            reason = "wrong_credentials";
            break;
        case SignInResult::locked:
            reason = "locked";
            break;
        case SignInResult::inactive:
            reason = "inactive";
            break;
        case SignInResult::accepted:
            reason = "method_disabled";
            break;
        // Not an attempt: no password was checked.
        case SignInResult::busy:
            return;
    }
    // A name without an account is kept out of the trail: it may be a person's name typed in the
    // wrong field, and nothing could ever make such an entry anonymous.
    const auto account = services.users.find_by_username(username);
    // The unknown name appears neither in the message nor in the details; only the reason and
    // method are kept.
    if (!account) {
        services.record("login_failed", nullptr, "Failed sign-in for an unknown username",
                        {{"reason", reason}, {"method", method}});
        return;
    }
    // Uses the account's stored username, not the text as typed.
    services.record("login_failed", &*account,
                    "Failed sign-in as " + account->username + ": " + reason,
                    {{"username", account->username}, {"reason", reason}, {"method", method}});
}

}  // namespace veyrak::standin
