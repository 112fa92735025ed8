// Accounts for administrators: the searched and paged list, create, change, delete, password reset,
// legal hold and erasure. Any change that would leave no active administrator is refused with 409
// and changes nothing.
#include <algorithm>

#include "http/json_io.hpp"
#include "http/text_trim.hpp"
#include "routes/query_params.hpp"
#include "routes/routes.hpp"
#include "routes/tree_routes.hpp"
#include "routes/user_export.hpp"
#include "routes/user_json.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kNotFound = "User not found";
constexpr const char* kNameTaken = "A user with this username already exists";
// Also the answer for NoAdministratorLeft from the directory, refused with 409 by reply_refusal.
constexpr const char* kLastAdministrator =
    "At least one active administrator must remain; this change would leave none";
constexpr size_t kMaxUsernameLength = 150;
constexpr size_t kMaxDisplayNameLength = 200;
// Passwords need 8 characters as counted by character_count and at most 1024 bytes, since the
// upper check uses size().
constexpr size_t kMinPasswordLength = 8;
constexpr size_t kMaxPasswordLength = 1024;
// Largest page the list accepts; the limit parameter must be 1 to 100.
constexpr std::int64_t kMaxPageSize = 100;

// Counts UTF-8 characters by skipping continuation bytes, whose top two bits are 10. For example,
// a word of five letters with one accented letter takes six bytes but counts as 5.
size_t character_count(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// Counted as typed, so blanks count, but a password of blanks alone is refused.
void check_password(FieldReader& fields, const char* name, const std::string& password) {
    // A password of eight blanks passes the count but trims to empty and is refused; the length
    // limit is checked only when the first test passes, so at most one problem is recorded.
    if (character_count(password) < kMinPasswordLength || trimmed(password).empty()) {
        fields.problem(name,
                       "Value error, The password needs at least 8 characters, not only blanks.",
                       "value_error");
    } else if (password.size() > kMaxPasswordLength) {
        fields.problem(name, "String should have at most 1024 characters", "string_too_long");
    }
}

// Reads a username or display name. An optional field that is absent gives nullopt, meaning no
// change; when required_text has already failed it also gives nullopt. Otherwise the trimmed value
// is returned even if it broke a rule, since the caller decides by fields.ok().
std::optional<std::string> name_field(FieldReader& fields, const nlohmann::json& body,
                                      const char* name, bool required, size_t max_length) {
    if (!required && !body.contains(name)) return std::nullopt;
    auto value = trimmed(fields.required_text(name));
    if (!fields.ok()) return std::nullopt;
    // Bytes below 0x20 and the delete byte 0x7f count as control characters; bytes of multibyte
    // UTF-8 characters are all 0x80 or above and pass.
    const bool has_control = std::any_of(value.begin(), value.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
    if (value.empty() || character_count(value) > max_length || has_control) {
        fields.problem(
            name,
            "Must be 1 to " + std::to_string(max_length) + " characters without control characters",
            "value_error");
    }
    return value;
}

// "department_id": absent (no change), null (no department) or an id.
std::optional<std::optional<std::string>> department_field(FieldReader& fields,
                                                           const nlohmann::json& body) {
    if (!body.contains("department_id")) return std::nullopt;
    return fields.optional_text("department_id");
}

// Maps the directory's refusals: a taken username or a lost last administrator gives 409, and an
// unknown reference gives 422 naming the field it came from, in the same shape as other field
// problems.
void reply_refusal(httplib::Response& response, const std::function<void()>& change) {
    try {
        change();
    } catch (const UsernameTaken&) {
        reply_detail(response, 409, kNameTaken);
    } catch (const NoAdministratorLeft&) {
        reply_detail(response, 409, kLastAdministrator);
    } catch (const UnknownReference& unknown) {
        FieldReader fields(nlohmann::json::object());
        fields.problem(unknown.field, "Value error, No such record.", "value_error");
        fields.reply(response);
    }
}

std::optional<UserSort> sort_of(const std::string& name) {
    static const std::pair<const char*, UserSort> kSorts[] = {
        {"username", UserSort::username},
        {"display_name", UserSort::display_name},
        {"department", UserSort::department},
        {"role", UserSort::role},
        {"last_login_at", UserSort::last_login_at}};
    // Only these five names are accepted; any other sort value is reported as an enum problem.
    for (const auto& [known, sort] : kSorts)
        if (name == known) return sort;
    return std::nullopt;
}

void list(Exchange& exchange, Services& services, UserDirectory& directory) {
    const auto& request = exchange.request;
    // Problems for every query parameter are gathered first, so one 422 answer names each bad
    // parameter, and the search runs only when all are valid; parameters left out keep UserQuery's
    // defaults.
    FieldReader problems(nlohmann::json::object());
    UserQuery query;
    query.text = trimmed(request.get_param_value("q"));
    if (request.has_param("sort")) {
        if (const auto sort = sort_of(request.get_param_value("sort")))
            query.sort = *sort;
        else
            problems.problem("sort",
                             "Input should be 'username', 'display_name', 'department', 'role' "
                             "or 'last_login_at'",
                             "enum");
    }
    if (request.has_param("order")) {
        const auto order = request.get_param_value("order");
        if (order == "asc" || order == "desc")
            query.descending = order == "desc";
        else
            problems.problem("order", "Input should be 'asc' or 'desc'", "enum");
    }
    if (request.has_param("limit")) {
        if (const auto limit = whole_number(request.get_param_value("limit"), 1, kMaxPageSize))
            query.limit = *limit;
        else
            problems.problem("limit", "Must be a whole number from 1 to 100", "value_error");
    }
    if (request.has_param("offset")) {
        // Offsets above 999,999,999 are refused like negative ones, with the same message.
        if (const auto offset = whole_number(request.get_param_value("offset"), 0, 999'999'999))
            query.offset = *offset;
        else
            problems.problem("offset", "Must be a whole number of at least 0", "value_error");
    }
    if (!problems.ok()) return problems.reply(exchange.response);
    const auto page = directory.search(query);
    auto items = nlohmann::json::array();
    // Each user is rendered with the settings record, and total is the directory's count for the
    // whole query, not just this page.
    for (const auto& user : page.items) items.push_back(user_json(user, services.settings));
    reply_json(exchange.response, 200, {{"items", items}, {"total", page.total}});
}

void create(Exchange& exchange, Services& services, UserDirectory& directory) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    NewAccount account;
    account.username = name_field(fields, *body, "username", true, kMaxUsernameLength).value_or("");
    account.display_name =
        name_field(fields, *body, "display_name", true, kMaxDisplayNameLength).value_or("");
    const auto password = fields.required_text("password");
    // check_password runs only on a text value, so a missing or non-text password is reported by
    // required_text alone.
    if (body->contains("password") && body->at("password").is_string())
        check_password(fields, "password", password);
    account.role_id = fields.required_text("role_id");
    // Both an absent and a null department_id give an account without a department.
    account.department_id = department_field(fields, *body).value_or(std::nullopt);
    if (!fields.ok()) return fields.reply(exchange.response);
    // Hashing happens only after every field passed, so an invalid request never hashes a
    // password.
    account.password_hash = services.passwords.hash(password);
    reply_refusal(exchange.response, [&] {
        const auto created = directory.create(account, services.clock());
        reply_json(exchange.response, 201, user_json(created, services.settings));
    });
}

void update(Exchange& exchange, Services& services, UserDirectory& directory) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    AccountChanges changes;
    // Every field here is optional: absent fields stay nullopt in AccountChanges and are left as
    // stored.
    changes.username = name_field(fields, *body, "username", false, kMaxUsernameLength);
    changes.display_name = name_field(fields, *body, "display_name", false, kMaxDisplayNameLength);
    changes.role_id = fields.optional_text("role_id");
    changes.department_id = department_field(fields, *body);
    // is_active is read only when present, so the fallback true passed to boolean does not switch
    // an account on when the field is left out.
    if (body->contains("is_active")) changes.is_active = fields.boolean("is_active", true);
    if (!fields.ok()) return fields.reply(exchange.response);
    reply_refusal(exchange.response, [&] {
        // An empty result from update means no user has the id in the address and gives 404.
        const auto updated = directory.update(exchange.path_part(1), changes);
        if (!updated) return reply_detail(exchange.response, 404, kNotFound);
        reply_json(exchange.response, 200, user_json(*updated, services.settings));
    });
}

void reset_password(Exchange& exchange, Services& services) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto password = fields.required_text("new_password");
    // check_password runs only when the new password was read, so a missing one reports one
    // problem.
    if (fields.ok()) check_password(fields, "new_password", password);
    if (!fields.ok()) return fields.reply(exchange.response);
    // The body is checked before the account is looked up, so an invalid body gets 422 even for an
    // unknown id.
    const auto user = services.users.find_by_id(exchange.path_part(1));
    if (!user) return reply_detail(exchange.response, 404, kNotFound);
    services.users.set_password(user->id, services.passwords.hash(password));
    // Whoever held the old password may still be signed in with it.
    services.tokens.revoke_all_but(user->id, "");
    exchange.response.status = 204;
}

void legal_hold(Exchange& exchange, Services& services, UserDirectory& directory) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    const auto on = body->find("on");
    // on must be a JSON boolean; text such as "true" or a number is refused.
    if (on == body->end() || !on->is_boolean())
        fields.problem("on", "Input should be a valid boolean", "bool_type");
    if (!fields.ok()) return fields.reply(exchange.response);
    // on is dereferenced only here, after fields.ok() has confirmed it was found and is a boolean.
    const auto user = directory.set_legal_hold(exchange.path_part(1), on->get<bool>());
    if (!user) return reply_detail(exchange.response, 404, kNotFound);
    reply_json(exchange.response, 200, user_json(*user, services.settings));
}

// Delete and erase both take the account with everything it owns, rows and stored bytes alike; a
// delete that left an account's files on the disk would keep personal data nobody can reach any
// more. A legal hold stops both, or a delete would destroy what the hold preserves.
void remove_account(Exchange& exchange, Services& services, UserDirectory& directory,
                    const AttachmentFiles& knowledge_files) {
    reply_refusal(exchange.response, [&] {
        const auto id = exchange.path_part(1);
        // The audit trail forgets the person in the same transaction, so no entry outlives the
        // account with its name in it.
        const auto result =
            directory.erase(id, [&id](Connection& db) { AuditTrail::pseudonymise(db, id); });
        // Erasure::missing and Erasure::held answer before any file is touched.
        if (result.outcome == Erasure::missing)
            return reply_detail(exchange.response, 404, kNotFound);
        if (result.outcome == Erasure::held) {
            return reply_detail(
                exchange.response, 409,
                "The account is under legal hold; lift the hold before removing it");
        }
        // Stored bytes are removed only after the erase has returned, for attachments and for
        // project files kept in knowledge storage.
        remove_stored(services.attachment_files, result.stored_files);
        remove_stored(knowledge_files, result.project_files);
        exchange.response.status = 204;
    });
}

}  // namespace

void register_admin_user_routes(Router& router, Services& services, UserDirectory& directory,
                                const AttachmentFiles& knowledge_files) {
    // The pattern captures the id as the first path part, which handlers read with path_part(1); a
    // slash ends the id.
    const std::string one = "/admin/users/([^/]+)";
    router.get("/admin/users", Access::administrator, [&services, &directory](Exchange& exchange) {
        list(exchange, services, directory);
    });
    router.post("/admin/users", Access::administrator, [&services, &directory](Exchange& exchange) {
        create(exchange, services, directory);
    });
    router.patch(one, Access::administrator, [&services, &directory](Exchange& exchange) {
        update(exchange, services, directory);
    });
    // DELETE and POST .../erase share remove_account, so both remove the same data and both stop
    // at a legal hold.
    router.del(one, Access::administrator,
               [&services, &directory, &knowledge_files](Exchange& exchange) {
                   remove_account(exchange, services, directory, knowledge_files);
               });
    router.post(one + "/reset-password", Access::administrator,
                [&services](Exchange& exchange) { reset_password(exchange, services); });
    router.post(
        one + "/legal-hold", Access::administrator,
        [&services, &directory](Exchange& exchange) { legal_hold(exchange, services, directory); });
    router.get(one + "/export", Access::administrator, [&services, &directory](Exchange& exchange) {
        export_account(exchange, services, directory);
    });
    router.post(one + "/erase", Access::administrator,
                [&services, &directory, &knowledge_files](Exchange& exchange) {
                    remove_account(exchange, services, directory, knowledge_files);
                });
}

}  // namespace veyrak::standin
