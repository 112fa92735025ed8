// The signed-in user's slash-command shortcuts: list, create, change and delete. Names follow the
// rules the client checks before sending (lower-case letters, digits and hyphens; not a built-in
// command; unique per user), and a broken rule answers 422 with a "Value error, …" message the
// client shows as it stands. Another user's shortcut answers 404, as a missing one does.
#include <algorithm>
#include <array>
#include <string_view>

#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Lookups are by user and id together, so another user's shortcut answers this same 404.
constexpr const char* kNotFound = "Shortcut not found";
// Counted in bytes, which equals characters since only ASCII passes check_command.
constexpr size_t kMaxCommandLength = 64;
constexpr size_t kMaxTextLength = 20000;
constexpr std::array<std::string_view, 5> kBuiltInCommands = {"summarize", "compact", "simplify",
                                                              "translate", "table"};

nlohmann::json shortcut_json(const ShortcutRecord& shortcut) {
    return {{"id", shortcut.id},
            {"command", shortcut.command},
            {"text", shortcut.text},
            {"mode", shortcut.mode}};
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx); for example "é" is two bytes,
// 0xC3 0xA9, and counts once.
size_t character_count(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// True only for a present string, so a missing or mistyped field keeps just the problem
// required_text recorded.
bool is_text_field(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string();
}

bool is_command_character(char character) {
    return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9') ||
           character == '-';
}

// Each rule returns on failure, so only the first broken one is reported; characters come before
// length, so a long name with a capital letter reports the characters.
void check_command(FieldReader& fields, const std::string& command) {
    if (command.empty()) {
        return fields.problem("command", "Value error, Enter a command name.", "value_error");
    }
    if (!std::all_of(command.begin(), command.end(), is_command_character)) {
        return fields.problem("command",
                              "Value error, Use lowercase letters, digits and hyphens only.",
                              "value_error");
    }
    if (command.size() > kMaxCommandLength) {
        return fields.problem("command", "String should have at most 64 characters",
                              "string_too_long");
    }
    // Compared exactly, which suffices because the character check already limits the name to
    // lower case.
    if (std::find(kBuiltInCommands.begin(), kBuiltInCommands.end(), command) !=
        kBuiltInCommands.end()) {
        fields.problem("command", "Value error, This name belongs to a built-in command.",
                       "value_error");
    }
}

void check_text(FieldReader& fields, const std::string& text) {
    // Only space, tab, CR and LF count as blank; other whitespace makes the text non-empty.
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        return fields.problem("text", "Value error, Enter the text this shortcut stands for.",
                              "value_error");
    }
    if (character_count(text) > kMaxTextLength) {
        fields.problem("text", "String should have at most 20000 characters", "string_too_long");
    }
}

void check_mode(FieldReader& fields, const std::string& mode) {
    // Compared case-sensitively, so "Send" is refused.
    if (mode != "insert" && mode != "send") {
        fields.problem("mode", "Input should be 'insert' or 'send'", "enum");
    }
}

// Duplicates are found only by the store after validation, so this 422 body is built by hand in
// the same loc, msg, type form.
void reply_duplicate(httplib::Response& response) {
    nlohmann::json problem = {{"loc", {"body", "command"}},
                              {"msg", "Value error, You already have a shortcut with this name."},
                              {"type", "value_error"}};
    reply_json(response, 422, {{"detail", nlohmann::json::array({problem})}});
}

void list(Exchange& exchange, ShortcutsRepository& shortcuts) {
    auto items = nlohmann::json::array();
    for (const auto& shortcut : shortcuts.list(exchange.caller->user.id)) {
        items.push_back(shortcut_json(shortcut));
    }
    reply_json(exchange.response, 200, {{"items", items}});
}

void create(Exchange& exchange, ShortcutsRepository& shortcuts, const Clock& clock) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    ShortcutRecord record;
    record.user_id = exchange.caller->user.id;
    record.command = fields.required_text("command");
    record.text = fields.required_text("text");
    // All three fields are required on create, unlike update.
    record.mode = fields.required_text("mode");
    // A missing or mistyped field is already a problem of its own; the rules apply to texts only.
    if (is_text_field(*body, "command")) check_command(fields, record.command);
    if (is_text_field(*body, "text")) check_text(fields, record.text);
    if (is_text_field(*body, "mode")) check_mode(fields, record.mode);
    if (!fields.ok()) return fields.reply(exchange.response);
    if (shortcuts.create(record, clock()) == ShortcutSave::duplicate) {
        return reply_duplicate(exchange.response);
    }
    reply_json(exchange.response, 201, shortcut_json(record));
}

void update(Exchange& exchange, ShortcutsRepository& shortcuts) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    FieldReader fields(*body);
    // Any subset of fields may be sent; each one present meets the same rules as on create, and an
    // empty body reaches the store unchanged.
    ShortcutChanges changes{fields.optional_text("command"), fields.optional_text("text"),
                            fields.optional_text("mode")};
    if (changes.command) check_command(fields, *changes.command);
    if (changes.text) check_text(fields, *changes.text);
    if (changes.mode) check_mode(fields, *changes.mode);
    if (!fields.ok()) return fields.reply(exchange.response);
    const auto& user_id = exchange.caller->user.id;
    const auto id = exchange.path_part(1);
    // missing also covers an id owned by another user, since the store is asked with the caller's
    // id.
    switch (shortcuts.update(user_id, id, changes)) {
        case ShortcutSave::missing:
            return reply_detail(exchange.response, 404, kNotFound);
        case ShortcutSave::duplicate:
            return reply_duplicate(exchange.response);
        case ShortcutSave::saved:
            break;
    }
    // Read back so the answer shows the merged record, not just the sent fields.
    reply_json(exchange.response, 200, shortcut_json(*shortcuts.find(user_id, id)));
}

void remove(Exchange& exchange, ShortcutsRepository& shortcuts) {
    if (!shortcuts.remove(exchange.caller->user.id, exchange.path_part(1))) {
        return reply_detail(exchange.response, 404, kNotFound);
    }
    exchange.response.status = 204;
}

}  // namespace

void register_shortcut_routes(Router& router, ShortcutsRepository& shortcuts, Clock clock) {
    constexpr const char* kOne = "/me/shortcuts/([^/]+)";
    // shortcuts is captured by reference and must outlive the router; clock is copied into the
    // create handler.
    router.get("/me/shortcuts", Access::member,
               [&shortcuts](Exchange& exchange) { list(exchange, shortcuts); });
    router.post("/me/shortcuts", Access::member,
                [&shortcuts, clock](Exchange& exchange) { create(exchange, shortcuts, clock); });
    router.patch(kOne, Access::member,
                 [&shortcuts](Exchange& exchange) { update(exchange, shortcuts); });
    router.del(kOne, Access::member,
               [&shortcuts](Exchange& exchange) { remove(exchange, shortcuts); });
}

}  // namespace veyrak::standin
