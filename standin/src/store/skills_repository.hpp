// Skills as plain records, in the order the server lists them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"

namespace veyrak::standin {

// One skills row. slug, icon and builtin_key are read with optional_text, so they may be absent.
// tool_names is decoded from the stored JSON list.
struct SkillRecord {
    std::string id;
    std::string name;
    std::optional<std::string> slug;
    std::string description;
    std::string about;
    std::optional<std::string> icon;
    std::vector<std::string> tool_names;
    std::string source;
    std::optional<std::string> builtin_key;
    bool is_default = false;
    std::string instructions;
};

// Read-only. Each call prepares a new statement on the database's connection.
class SkillsRepository {
  public:
    explicit SkillsRepository(Database& database) : database_(database) {}

    std::vector<SkillRecord> list();
    std::optional<SkillRecord> find(const std::string& id);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
