// The comparison is exact: letter case and spaces count, so " idle" and "Scroll" are off.
#include "core/services/diag.hpp"

#include <nlohmann/json.hpp>

#include "core/bridge/arguments.hpp"

namespace veyrak::host {

std::string diag_mode(std::optional<std::string_view> variable) {
    if (!variable) return "";
    if (*variable == "scroll") return "scroll";
    if (*variable == "idle" || *variable == "true" || *variable == "1") return "idle";
    return "";
}

std::string diag_report_line(const Json& report) {
    // nlohmann::json keeps object members in a std::map, so converting sorts every depth.
    const nlohmann::json sorted = report;
    return "DIAG " + sorted.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void register_diag_commands(CommandRegistry& commands, std::optional<std::string> variable,
                            LineSink sink) {
    commands.add("diag_mode",
                 [mode = diag_mode(variable)](const Call&) { return Outcome::value(mode); });
    commands.add("diag_report", [sink = std::move(sink)](const Call& call) {
        sink(diag_report_line(required_argument(call.args, "report")));
        return Outcome::null();
    });
}

}  // namespace veyrak::host
