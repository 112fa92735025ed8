// Users' slash-command shortcuts as plain records. Every read and change names the owner, so one
// user can never see or touch another's shortcut.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct ShortcutRecord {
    std::string id;
    std::string user_id;
    std::string command;
    std::string text;
    std::string mode;  // "insert" or "send"
    Milliseconds created = 0;
};

struct ShortcutChanges {
    std::optional<std::string> command;
    std::optional<std::string> text;
    std::optional<std::string> mode;
};

enum class ShortcutSave { saved, duplicate, missing };

class ShortcutsRepository {
  public:
    explicit ShortcutsRepository(Database& database) : database_(database) {}

    // Oldest first.
    std::vector<ShortcutRecord> list(const std::string& user_id);
    std::optional<ShortcutRecord> find(const std::string& user_id, const std::string& id);
    // Fills in id and created unless another shortcut of the user has the command.
    ShortcutSave create(ShortcutRecord& record, Milliseconds now);
    ShortcutSave update(const std::string& user_id, const std::string& id,
                        const ShortcutChanges& changes);
    bool remove(const std::string& user_id, const std::string& id);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
