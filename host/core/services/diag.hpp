// The program's own commands: the diagnostics mode chosen by the environment, and the report line.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/bridge/command_registry.hpp"
#include "core/util/stderr_line.hpp"

namespace veyrak::host {

inline constexpr const char* kDiagVariable = "VEYRAK_DIAG";

// "scroll" → "scroll"; "idle", "true", "1" → "idle"; anything else, or unset, → "".
std::string diag_mode(std::optional<std::string_view> variable);

// "DIAG " + the report as compact JSON with every object's members sorted by name + "\n".
std::string diag_report_line(const Json& report);

// variable: the value of VEYRAK_DIAG read once at start (never changed while threads run).
void register_diag_commands(CommandRegistry& commands, std::optional<std::string> variable,
                            LineSink sink);

}  // namespace veyrak::host
