// What the program answers from its command line before it needs a display: --help and
// --version. Every other argument is ignored.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veyrak::host {

// Fixed at build time for each edition.
struct ProgramInfo {
    std::string_view program;  // the installed command's name
    std::string_view product_name;
    std::string_view version;
    std::string_view application_id;
};

// The text for the first --help or --version after the program's own name (nothing after "--"
// counts as an option), or nothing when the program should start as usual.
std::optional<std::string> command_line_answer(std::span<char* const> arguments,
                                               const ProgramInfo& program);

}  // namespace veyrak::host
