// Tool names are stored as a JSON list in one column; the list is small and always read whole.
#include "store/skills_repository.hpp"

#include <nlohmann/json.hpp>

namespace veyrak::standin {

namespace {

// This order fixes the positions read_skill reads. The list has no trailing space, so each
// appended clause starts with one.
constexpr const char* kColumns =
    "SELECT id, name, slug, description, about, icon, tool_names, source, builtin_key, "
    "is_default, instructions FROM skills";

// The false argument makes the parse report failure instead of throwing. Invalid JSON, or JSON
// that is not an array, gives an empty list. Non-string entries are skipped, so ["a",1,"b"] gives
// a and b.
std::vector<std::string> tool_names_of(const std::string& stored) {
    const auto parsed = nlohmann::json::parse(stored, nullptr, false);
    std::vector<std::string> names;
    if (!parsed.is_array()) return names;
    for (const auto& name : parsed)
        if (name.is_string()) names.push_back(name.get<std::string>());
    return names;
}

// Positions follow kColumns. Any nonzero integer in is_default counts as true.
SkillRecord read_skill(const Statement& row) {
    return {row.text(0),
            row.text(1),
            row.optional_text(2),
            row.text(3),
            row.text(4),
            row.optional_text(5),
            tool_names_of(row.text(6)),
            row.text(7),
            row.optional_text(8),
            row.integer(9) != 0,
            row.text(10)};
}

}  // namespace

// position sets the order, and id breaks ties so that equal positions come out the same way each
// time.
std::vector<SkillRecord> SkillsRepository::list() {
    auto statement =
        database_.connection().prepare(std::string(kColumns) + " ORDER BY position, id");
    std::vector<SkillRecord> skills;
    while (statement.step()) skills.push_back(read_skill(statement));
    return skills;
}

// nullopt when no skill has this id.
std::optional<SkillRecord> SkillsRepository::find(const std::string& id) {
    auto statement = database_.connection().prepare(std::string(kColumns) + " WHERE id = ?");
    statement.bind(1, id);
    if (!statement.step()) return std::nullopt;
    return read_skill(statement);
}

}  // namespace veyrak::standin
