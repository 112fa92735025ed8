// The help text is also the source of the installed manual page, so it keeps the layout that
// manual-page generators read: a usage line, then headed blocks of indented entries.
#include "core/util/command_line.hpp"

namespace veyrak::host {

namespace {

constexpr std::string_view kOptionsToFiles = R"(
Options:
      --help     display this help and exit
      --version  output version information and exit

Any other argument is ignored.

Exit status:
  0    the last window was closed
  101  the window could not be opened, for example without a display

Environment:
  VEYRAK_DIAG    "idle" or "scroll": measure how evenly the window paints and
                 write the result as one line on standard error

Files:
)";

// An entry of the Files block: the folder under its base-directory variable, then what it holds
// and where it is when the variable is unset, indented far enough to read as the entry's text.
std::string folder_entry(std::string_view variable, std::string_view fallback,
                         std::string_view application_id, std::string_view holds) {
    const auto indent = std::string(22, ' ');
    const auto folder = std::string(application_id) + "/";
    return "  $" + std::string(variable) + "/" + folder + "\n" + indent + std::string(holds) +
           "\n" + indent + "(by default " + std::string(fallback) + "/" + folder + ")\n";
}

// The first line is the GNU form "program (product) version", which manual-page generators read.
std::string version_text(const ProgramInfo& program) {
    return std::string(program.program) + " (" + std::string(program.product_name) + ") " +
           std::string(program.version) + "\n";
}

std::string help_text(const ProgramInfo& program) {
    return "Usage: " + std::string(program.program) + " [OPTION]\n" +
           std::string(program.product_name) +
           ": the desktop client of an on-premise AI workspace. It opens a window in which\n"
           "you connect to your organisation's workspace server, sign in and work.\n" +
           std::string(kOptionsToFiles) +
           folder_entry("XDG_DATA_HOME", "~/.local/share", program.application_id,
                        "the saved state and the web engine's data") +
           folder_entry("XDG_CACHE_HOME", "~/.cache", program.application_id,
                        "the web engine's cache");
}

}  // namespace

std::optional<std::string> command_line_answer(std::span<char* const> arguments,
                                               const ProgramInfo& program) {
    if (arguments.empty()) return std::nullopt;
    for (const char* argument : arguments.subspan(1)) {
        if (argument == nullptr) break;
        const std::string_view option(argument);
        if (option == "--") break;
        if (option == "--help") return help_text(program);
        if (option == "--version") return version_text(program);
    }
    return std::nullopt;
}

}  // namespace veyrak::host
