// Only an exact --help or --version, after the program's name and before "--", is answered; the
// first of them wins and everything else is left for the normal start.
#include "core/util/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace veyrak::host;

// The expected texts below embed this name, product and version, and the data-folder paths in the
// help are built from the last field.
const ProgramInfo kProgram{"veyrak-test", "Veyrak Test", "9.8.7", "com.veyrak.test"};

enum class Answer { none, help, version };

struct ArgumentsCase {
    // An empty list models an argv with no program name at all.
    std::vector<std::string> arguments;  // argv without the trailing null
    Answer answer;
};

// Takes the arguments by value so the char pointers into this copy stay valid for the whole call;
// no trailing null pointer is pushed.
std::optional<std::string> answer_for(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    return command_line_answer(argv, kProgram);
}

// Any answer not starting with "Usage: " counts as the version, so the exact version text is
// checked separately below.
Answer kind_of(const std::optional<std::string>& text) {
    if (!text) return Answer::none;
    return text->starts_with("Usage: ") ? Answer::help : Answer::version;
}

class Arguments : public ::testing::TestWithParam<ArgumentsCase> {};

TEST_P(Arguments, AnswerOnlyTheExactOptions) {
    EXPECT_EQ(kind_of(answer_for(GetParam().arguments)), GetParam().answer);
}

// The first of --help and --version wins, and unrelated arguments before it do not block it.
// argv[0] is never read as an option, and nothing after "--" counts. Short forms, other casing, a
// trailing space, "=value", a prefix, an em dash and invalid UTF-8 are all left alone.
INSTANTIATE_TEST_SUITE_P(
    Table, Arguments,
    ::testing::Values(ArgumentsCase{{}, Answer::none}, ArgumentsCase{{"veyrak-test"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "--help"}, Answer::help},
                      ArgumentsCase{{"veyrak-test", "--version"}, Answer::version},
                      ArgumentsCase{{"veyrak-test", "--version", "--help"}, Answer::version},
                      ArgumentsCase{{"veyrak-test", "--help", "--version"}, Answer::help},
                      ArgumentsCase{{"veyrak-test", "file.txt", "--version"}, Answer::version},
                      ArgumentsCase{{"veyrak-test", "--unknown", "--help"}, Answer::help},
                      ArgumentsCase{{"--help"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "--", "--help"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "-h"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "-v"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "--HELP"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "--help "}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "--version=1"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "--vers"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "help"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", ""}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "—help"}, Answer::none},
                      ArgumentsCase{{"veyrak-test", "\xff\xfe"}, Answer::none}));

// One line: the program name, the product in parentheses, then the version.
TEST(CommandLineAnswer, VersionIsProgramProductAndVersionOnOneLine) {
    EXPECT_EQ(answer_for({"veyrak-test", "--version"}), "veyrak-test (Veyrak Test) 9.8.7\n");
}

// Checks pieces rather than the whole text: the usage line, both options indented six spaces, the
// VEYRAK_DIAG variable, the two data folders and exit code 101, which the hosts return when
// start-up throws.
TEST(CommandLineAnswer, HelpNamesTheProgramItsOptionsAndItsDataFolders) {
    const auto help = answer_for({"veyrak-test", "--help"}).value();
    EXPECT_TRUE(help.starts_with("Usage: veyrak-test [OPTION]\nVeyrak Test: ")) << help;
    for (const auto* expected :
         {"\n      --help ", "\n      --version ", "\n  VEYRAK_DIAG ",
          "~/.local/share/com.veyrak.test/", "~/.cache/com.veyrak.test/", "\n  101 "}) {
        EXPECT_NE(help.find(expected), std::string::npos) << expected;
    }
    EXPECT_TRUE(help.ends_with("\n"));
}

}  // namespace
