// The store file service through its bridge commands: every operation, the one accepted file name,
// a corrupt file set aside, file modes, and processes writing one file concurrently.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/services/kv_store.hpp"
#include "core/services/store_service.hpp"
#include "support/run_command.hpp"

namespace {

namespace fs = std::filesystem;
using namespace veyrak::host;
using veyrak::host::testing::run_command;

// mkdtemp fills in the XXXXXX in place, so it is given the string's mutable buffer; the folder and
// everything in it are removed on destruction.
class TempFolder {
  public:
    TempFolder() {
        auto pattern = (fs::temp_directory_path() / "veyrak-store-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

// Reads the whole file as one string.
std::string read_text(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Members are built in declaration order: folder, file, warnings, store, commands. The store's
// callback captures warnings, so warnings must be declared first, and the commands are registered
// in the body once the store exists.
class StoreCommands : public ::testing::Test {
  protected:
    StoreCommands() { register_store_commands(commands, store); }

    // Overwrites "file" with the one accepted name; the refusal table calls run_command directly
    // so it can send other names.
    Outcome call(std::string command, Json args = Json::object()) {
        args["file"] = "veyrak.json";
        return run_command(commands, "main", std::move(command), std::move(args));
    }
    // A failed command records a test failure and returns the string "<failed>", so later
    // comparisons fail visibly instead of throwing.
    Json value(std::string command, Json args = Json::object()) {
        const auto outcome = call(std::move(command), std::move(args));
        EXPECT_TRUE(outcome.ok()) << (outcome.ok() ? "" : outcome.error().message);
        return outcome.ok() ? outcome.json() : Json("<failed>");
    }

    TempFolder folder;
    // Sits in a subfolder that does not exist yet, so saving must create it.
    fs::path file = folder.path() / "com.veyrak.test" / "veyrak.json";
    std::vector<std::string> warnings;
    KvStore store{file, [this](std::string_view line) { warnings.emplace_back(line); }};
    CommandRegistry commands;
};

// Before store_load, store_loaded is false and reads fail with a message that names the file.
TEST_F(StoreCommands, EveryOperation) {
    EXPECT_EQ(value("store_loaded"), false);
    EXPECT_EQ(call("store_get", {{"key", "a"}}).error().message,
              "the store veyrak.json is not loaded");
    EXPECT_TRUE(value("store_load", {{"auto_save", false}}).is_null());
    EXPECT_EQ(value("store_loaded"), true);
    EXPECT_TRUE(value("store_get", {{"key", "missing"}}).is_null());

    // A value sent as a string is stored as that string; it is not parsed as JSON.
    value("store_set", {{"key", "veyrak-session"}, {"value", "{\"state\":{},\"version\":0}"}});
    value("store_set", {{"key", "n"}, {"value", Json{{"z", 1}, {"a", Json::array({1, "é"})}}}});
    value("store_set", {{"key", "nothing"}, {"value", nullptr}});
    EXPECT_EQ(value("store_get", {{"key", "veyrak-session"}}), "{\"state\":{},\"version\":0}");
    // The dump keeps "z" before "a", so objects keep their insertion order rather than being
    // sorted.
    EXPECT_EQ(value("store_get", {{"key", "n"}}).dump(), R"({"z":1,"a":[1,"é"]})");
    // A key set to null still counts, which is why the length is 3.
    EXPECT_EQ(value("store_has", {{"key", "nothing"}}), true);
    EXPECT_EQ(value("store_has", {{"key", "absent"}}), false);
    EXPECT_EQ(value("store_length"), 3);
    EXPECT_EQ(value("store_keys"), Json::array({"veyrak-session", "n", "nothing"}));
    EXPECT_EQ(value("store_values").size(), 3u);
    EXPECT_EQ(value("store_entries")[1].dump(), R"(["n",{"z":1,"a":[1,"é"]}])");
    EXPECT_EQ(value("store_delete", {{"key", "nothing"}}), true);
    EXPECT_EQ(value("store_delete", {{"key", "nothing"}}), false);

    EXPECT_FALSE(fs::exists(file)) << "no auto-save: nothing is written before store_save";
    value("store_save");
    EXPECT_EQ(read_text(file),
              R"({"veyrak-session":"{\"state\":{},\"version\":0}","n":{"z":1,"a":[1,"é"]}})");

    // Clear empties memory only; the reload brings back the two entries saved earlier, and reset
    // leaves no keys.
    value("store_clear");
    EXPECT_EQ(value("store_length"), 0);
    value("store_reload");
    EXPECT_EQ(value("store_length"), 2) << "reload reads the saved file back";
    value("store_reset");
    EXPECT_EQ(value("store_keys"), Json::array());
    EXPECT_TRUE(warnings.empty());
}

// The folder is made 0755 in advance, yet afterwards it must be 0700, so the store tightens an
// existing folder. The file itself must be 0600.
TEST_F(StoreCommands, AutoSaveWritesEveryChangeWithPrivateModes) {
    fs::create_directories(file.parent_path());
    fs::permissions(file.parent_path(), fs::perms(0755));  // created earlier by someone else
    value("store_load", {{"auto_save", true}});
    value("store_set", {{"key", "k"}, {"value", 1}});
    EXPECT_EQ(read_text(file), R"({"k":1})");
    value("store_delete", {{"key", "k"}});
    EXPECT_EQ(read_text(file), "{}");

    struct stat file_stat {};
    struct stat folder_stat {};
    ASSERT_EQ(::stat(file.c_str(), &file_stat), 0);
    ASSERT_EQ(::stat(file.parent_path().c_str(), &folder_stat), 0);
    EXPECT_EQ(file_stat.st_mode & 0777, 0600u);
    EXPECT_EQ(folder_stat.st_mode & 0777, 0700u);
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1)
        << "no temporary file is left behind";
}

// The second load finds no file, since auto_save is off and nothing was saved, and must keep the
// value already in memory.
TEST_F(StoreCommands, LoadingAgainKeepsMemory) {
    value("store_load", {{"auto_save", false}});
    value("store_set", {{"key", "k"}, {"value", "v"}});
    value("store_load", {{"auto_save", false}});
    EXPECT_EQ(value("store_get", {{"key", "k"}}), "v");
}

struct RefusedCase {
    std::string command;
    Json args;
    FailureKind kind;
    std::string message;
};

class StoreRefusals : public StoreCommands, public ::testing::WithParamInterface<RefusedCase> {};

// Starts from a saved file holding {"kept":1}. A refused call must leave the file unchanged and
// leave the scratch root with only its one subfolder, so even "../veyrak.json" wrote nothing
// there.
TEST_P(StoreRefusals, ChangeNothing) {
    value("store_load", {{"auto_save", true}});
    value("store_set", {{"key", "kept"}, {"value", 1}});
    const auto outcome = run_command(commands, "main", GetParam().command, GetParam().args);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().kind, GetParam().kind);
    EXPECT_EQ(outcome.error().message, GetParam().message);
    EXPECT_EQ(read_text(file), R"({"kept":1})");
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// Names are matched exactly, with no case folding and no path parts. A missing argument and a
// non-boolean auto_save are argument errors rather than permission errors.
INSTANTIATE_TEST_SUITE_P(
    Table, StoreRefusals,
    ::testing::Values(RefusedCase{"store_clear",
                                  {{"file", "other.json"}},
                                  FailureKind::not_allowed,
                                  "store file not allowed: other.json"},
                      RefusedCase{"store_set",
                                  {{"file", "../veyrak.json"}, {"key", "k"}, {"value", 2}},
                                  FailureKind::not_allowed,
                                  "store file not allowed: ../veyrak.json"},
                      RefusedCase{"store_set",
                                  {{"file", "/tmp/veyrak.json"}, {"key", "k"}, {"value", 2}},
                                  FailureKind::not_allowed,
                                  "store file not allowed: /tmp/veyrak.json"},
                      RefusedCase{"store_clear",
                                  {{"file", "VEYRAK.JSON"}},
                                  FailureKind::not_allowed,
                                  "store file not allowed: VEYRAK.JSON"},
                      RefusedCase{"store_clear", Json::object(), FailureKind::bad_arguments,
                                  "missing argument `file`"},
                      RefusedCase{"store_set",
                                  {{"file", "veyrak.json"}, {"key", "k"}},
                                  FailureKind::bad_arguments,
                                  "missing argument `value`"},
                      RefusedCase{"store_load",
                                  {{"file", "veyrak.json"}, {"auto_save", "yes"}},
                                  FailureKind::bad_arguments,
                                  "argument `auto_save` must be true or false"}));

class CorruptStore : public StoreCommands, public ::testing::WithParamInterface<std::string> {};

// Exactly one warning is expected, ending in exactly one newline. The only other file in the
// folder is the set-aside copy holding the original bytes, and later saves still write the store
// file.
TEST_P(CorruptStore, IsSetAsideAndTheStoreStartsEmpty) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << GetParam();
    value("store_load", {{"auto_save", true}});
    EXPECT_EQ(value("store_length"), 0);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("could not be read"), std::string::npos);
    EXPECT_EQ(warnings[0].find('\n'), warnings[0].size() - 1);

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(file.parent_path())) {
        if (entry.path() != file) aside.push_back(entry.path());
    }
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(read_text(aside[0]), GetParam()) << "the unreadable file is kept unchanged";

    value("store_set", {{"key", "k"}, {"value", true}});
    EXPECT_EQ(read_text(file), R"({"k":true})") << "persistence goes on";
}

// The inputs are: truncated JSON, an empty file, an array, a bare string, null, a string holding a
// lone 0xFF byte (not valid UTF-8), and a trailing extra brace.
INSTANTIATE_TEST_SUITE_P(Table, CorruptStore,
                         ::testing::Values("{\"a\":", "", "[1,2]", "\"text\"", "null",
                                           std::string("{\"a\":\"\xff\"}"), "{}}"));

// Several processes share one store file without locks: a reader must never see it half-written.
TEST(StoreFile, ConcurrentProcessesNeverLeaveItUnparseable) {
    // Each forked writer has its own store with auto-save on, so each of its 60 × 3 changes
    // rewrites the file. Writer w stores 4096 × (w + 1) copies of 'a' + w.
    TempFolder folder;
    const auto file = folder.path() / "app" / "veyrak.json";
    constexpr int kWriters = 4;
    constexpr int kSaves = 60;
    std::vector<pid_t> writers;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // _exit ends the child here, so it neither goes on with the parent's fork loop nor runs
        // the parent's cleanup, such as TempFolder removing the folder.
        if (pid == 0) {
            KvStore store(file, [](std::string_view) {});
            store.load(true);
            const std::string payload(4096 * (w + 1), static_cast<char>('a' + w));
            for (int i = 0; i < kSaves; ++i) {
                store.clear();
                store.set("writer", w);
                store.set("payload", payload);
                store.set("i", i);
            }
            ::_exit(0);
        }
        writers.push_back(pid);
    }
    // Parse is called with exceptions off, so malformed text comes back as a discarded value
    // instead of throwing.
    int reads = 0;
    int running = kWriters;
    while (running > 0) {
        if (fs::exists(file)) {
            const auto parsed = Json::parse(read_text(file), nullptr, false);
            ASSERT_FALSE(parsed.is_discarded()) << "read " << reads << " saw a partial file";
            ++reads;
        }
        running = 0;
        // WNOHANG returns 0 while a child still runs. A child that has already been reaped makes
        // later calls return -1, which counts as finished.
        for (const auto pid : writers) running += ::waitpid(pid, nullptr, WNOHANG) == 0 ? 1 : 0;
    }
    // A blocking wait for any child still unreaped; calls for children already reaped just return
    // -1.
    for (const auto pid : writers) ::waitpid(pid, nullptr, 0);
    // The last save wins: i must be 59 and the payload length must match that writer. For writer
    // 2, that is 12288 bytes, so no fields come from different writers.
    const auto final_state = Json::parse(read_text(file));
    const int writer = final_state.at("writer").get<int>();
    EXPECT_EQ(final_state.at("i"), kSaves - 1);
    EXPECT_EQ(final_state.at("payload").get<std::string>().size(), 4096u * (writer + 1))
        << "the final file is one writer's whole state";
    EXPECT_GT(reads, 0);
    // Any extra entry in the folder would be a temporary file left behind by a save.
    std::size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(file.parent_path()))
        leftovers += entry.path() != file;
    EXPECT_EQ(leftovers, 0u);
}

}  // namespace
