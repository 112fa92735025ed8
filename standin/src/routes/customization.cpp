// The signed-in user's customization record. A PATCH carries some fields of one or both groups and
// changes only those; a field outside the known ones, a value outside its set or a text over its
// limit refuses the whole PATCH with 422 and a readable `detail` naming every problem, which the
// client shows as it stands.
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/routes.hpp"

namespace veyrak::standin {

namespace {

// Chooses the check value_problem applies to a field's value.
enum class Kind { choice, text, flag };

// One known field: its group and name, how its value is checked, and the value shown when the
// stored record has none.
struct FieldRule {
    std::string_view group;
    std::string_view name;
    Kind kind;
    nlohmann::json fallback;
    std::vector<std::string_view> choices = {};  // for Kind::choice
    size_t max_characters = 0;                   // for Kind::text
};

// Both limits count characters as character_count measures them, not bytes.
constexpr size_t kNameLimit = 100;
constexpr size_t kInstructionsLimit = 8000;

// Built once on first use. It is the only list of known fields: read_changes refuses any field not
// found here, and customization_json answers every field that is.
const std::vector<FieldRule>& field_rules() {
    static const std::vector<FieldRule> rules = {
        {"preferences", "ui_language", Kind::choice, "en", {"en", "ru", "hy"}},
        {"preferences", "response_language", Kind::choice, "auto", {"auto", "en", "ru", "hy"}},
        {"preferences", "chat_font", Kind::choice, "inter", {"inter", "system", "serif"}},
        {"preferences", "reduce_motion", Kind::flag, false},
        {"preferences", "personal_instructions", Kind::text, "", {}, kInstructionsLimit},
        {"preferences", "notify_on_completion", Kind::flag, false},
        {"profile", "full_name", Kind::text, "", {}, kNameLimit},
        {"profile", "call_name", Kind::text, "", {}, kNameLimit},
        // The empty choice is a profile not filled in yet.
        {"profile",
         "work_description",
         Kind::choice,
         "",
         {"", "engineering", "analysis", "legal", "compliance", "operations", "other"}},
    };
    return rules;
}

// A linear search by group and name; nullptr marks a field as unknown.
const FieldRule* find_rule(std::string_view group, std::string_view name) {
    const auto& rules = field_rules();
    const auto found = std::find_if(rules.begin(), rules.end(), [&](const FieldRule& rule) {
        return rule.group == group && rule.name == name;
    });
    return found == rules.end() ? nullptr : &*found;
}

// Counts UTF-8 code points by skipping continuation bytes of the form 10xxxxxx; for example
// "héllo" is 6 bytes but 5 characters.
size_t character_count(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char byte) {
        return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    }));
}

// With choices en, ru and hy this gives "'en', 'ru' or 'hy'"; a single choice gives just "'en'",
// and the empty choice shows as "''".
std::string quoted_choices(const FieldRule& rule) {
    std::string text;
    for (size_t index = 0; index < rule.choices.size(); ++index) {
        if (index > 0) text += index + 1 == rule.choices.size() ? " or " : ", ";
        text.append("'").append(rule.choices[index]).append("'");
    }
    return text;
}

// Empty when the value fits the rule, else what is wrong with it.
std::string value_problem(const FieldRule& rule, const nlohmann::json& value) {
    switch (rule.kind) {
        case Kind::flag:
            // Only a JSON boolean passes; 0, 1 or "true" are refused.
            return value.is_boolean() ? "" : "Input should be a valid boolean";
        case Kind::choice:
            // The value must match a choice exactly, so letter case matters.
            if (value.is_string() && std::find(rule.choices.begin(), rule.choices.end(),
                                               value.get<std::string>()) != rule.choices.end()) {
                return "";
            }
            return std::string("Input should be ").append(quoted_choices(rule));
        case Kind::text:
            if (!value.is_string()) return "Input should be a valid string";
            if (character_count(value.get<std::string>()) > rule.max_characters) {
                return std::string("String should have at most ")
                    .append(std::to_string(rule.max_characters))
                    .append(" characters");
            }
            return "";
    }
    // Reached only if Kind gains a value that the cases above do not handle.
    return "";
}

// "group.name: message", or "group: message" for the group itself.
std::string problem_line(const std::string& group, const std::string& name,
                         const std::string& message) {
    std::string line = group;
    if (!name.empty()) line.append(".").append(name);
    line.append(": ").append(message);
    return line;
}

// Checks a PATCH body; fills `changes` with its fields and returns the problems, one line each.
std::vector<std::string> read_changes(const nlohmann::json& body, CustomizationRecord& changes) {
    // Problems are collected rather than stopping at the first, so one 422 can name them all.
    // Valid fields still land in changes, but the caller discards them when any problem exists.
    std::vector<std::string> problems;
    for (const auto& [group, fields] : body.items()) {
        if (group != "preferences" && group != "profile") {
            problems.push_back(problem_line(group, "", "Extra inputs are not permitted"));
            continue;
        }
        if (!fields.is_object()) {
            problems.push_back(problem_line(group, "", "Input should be an object"));
            continue;
        }
        auto& target = group == "preferences" ? changes.preferences : changes.profile;
        for (const auto& [name, value] : fields.items()) {
            const auto* rule = find_rule(group, name);
            const auto problem =
                rule ? value_problem(*rule, value) : "Extra inputs are not permitted";
            if (problem.empty()) {
                // Only the sent fields are set in changes, and merge receives exactly these.
                target[name] = value;
            } else {
                problems.push_back(problem_line(group, name, problem));
            }
        }
    }
    return problems;
}

// Example: two problems become "profile.full_name: String should have at most 100 characters;
// preferences: Input should be an object".
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        if (!text.empty()) text.append("; ");
        text.append(line);
    }
    return text;
}

void show(Exchange& exchange, CustomizationRepository& customizations) {
    reply_json(exchange.response, 200,
               customization_json(customizations.find(exchange.caller->user.id)));
}

void change(Exchange& exchange, CustomizationRepository& customizations) {
    const auto body = parse_json_object(exchange.body, exchange.response);
    if (!body) return;
    CustomizationRecord changes;
    const auto problems = read_changes(*body, changes);
    // Nothing is stored when any field fails, so a PATCH applies in full or not at all.
    if (!problems.empty()) return reply_detail(exchange.response, 422, joined(problems));
    // The reply is the merged record, so fields that were not sent show their stored values or
    // fallbacks.
    reply_json(exchange.response, 200,
               customization_json(customizations.merge(exchange.caller->user.id, changes)));
}

}  // namespace

// Answers every known field in both groups, and only those. Stored keys that have no rule are left
// out.
nlohmann::json customization_json(const CustomizationRecord& record) {
    nlohmann::json answer = {{"preferences", nlohmann::json::object()},
                             {"profile", nlohmann::json::object()}};
    for (const auto& rule : field_rules()) {
        const auto& stored = rule.group == "preferences" ? record.preferences : record.profile;
        const std::string name(rule.name);
        // A stored value wins; when the key is missing, value() returns the rule's fallback, such
        // as "en" for ui_language.
        answer[std::string(rule.group)][name] = stored.value(name, rule.fallback);
    }
    return answer;
}

void register_customization_routes(Router& router, CustomizationRepository& customizations) {
    router.get("/me/customization", Access::member,
               [&customizations](Exchange& exchange) { show(exchange, customizations); });
    router.patch("/me/customization", Access::member,
                 [&customizations](Exchange& exchange) { change(exchange, customizations); });
}

}  // namespace veyrak::standin
