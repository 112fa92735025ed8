// The bridge commands of the save dialog and file access: reads inside the read scope, writes only
// to paths the same window chose in an accepted save dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/bridge/command_registry.hpp"
#include "core/services/file_scope.hpp"
#include "core/services/resource_table.hpp"
#include "core/services/save_grant.hpp"

namespace veyrak::host {

// The native save-as dialog, shown over one window. Answers the chosen path, or nothing when the
// user cancels; the answer may come on any thread.
class Dialogs {
  public:
    using SaveAnswer = std::function<void(std::optional<std::string> chosen_path)>;
    virtual ~Dialogs() = default;
    virtual void choose_save_path(const std::string& window_label, const std::string& default_name,
                                  SaveAnswer answer) = 0;
};

struct FileAccess {
    const FileScope& scope;
    SaveGrant& grant;
    ResourceTable& resources;
};

void register_dialog_commands(CommandRegistry& commands, Dialogs& dialogs, SaveGrant& grant);
void register_file_commands(CommandRegistry& commands, FileAccess files);

}  // namespace veyrak::host
