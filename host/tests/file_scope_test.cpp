// The read scope: what lies inside by real path, what escapes through names or symlinks, what is
// not a regular file, and a symlink swapped while reads run.
#include "core/services/file_scope.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "temp_tree.hpp"

namespace {

namespace fs = std::filesystem;
using veyrak::host::FileScope;
using veyrak::host::testing::TempTree;

// Roots are "scope" and "al"; "outside" and "alice" lie beyond them.
class ScopeTree {
  public:
    // Each link probes one rule: link_out leads out of scope, link_in leads in from outside,
    // dir_link_out leaves through a directory, and scope_link makes a root that is itself a
    // symlink.
    ScopeTree() {
        tree.write("scope/inside.txt", "INSIDE");
        tree.write("scope/sub/nested.txt", "NESTED");
        tree.write("outside/secret.txt", "OUTSIDE");
        tree.write("al/mine.txt", "MINE");
        tree.write("alice/theirs.txt", "THEIRS");
        fs::create_directories(tree / "scope/dir");
        ::mkfifo((tree / "scope/fifo").c_str(), 0600);
        fs::create_symlink(tree / "outside/secret.txt", tree / "scope/link_out");
        fs::create_symlink(tree / "scope/inside.txt", tree / "outside/link_in");
        fs::create_symlink(tree / "outside", tree / "scope/dir_link_out");
        fs::create_symlink(tree / "scope", tree / "scope_link");
    }
    // Deleted with the ScopeTree; the shared instance lives until the program exits.
    TempTree tree;
};

// Built on first use and then shared by every test in the file, so these tests may only read it;
// the swap test builds its own tree for that reason.
ScopeTree& shared_tree() {
    static ScopeTree tree;
    return tree;
}

// One read attempt and the content it must return, or a refusal.
struct ReadCase {
    const char* name;
    const char* path;  // below the scratch folder unless `absolute_as_given`
    bool absolute_as_given;
    const char* expected_content;  // null when the read must be refused
};

class FileScopeReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(FileScopeReads, AllowsOnlyRegularFilesWhoseRealPathIsInScope) {
    const auto& row = GetParam();
    const auto& tree = shared_tree().tree;
    // The root is given through a symlink, so roots must be resolved before they are compared.
    const FileScope scope({tree / "scope_link", tree / "al", tree / "missing-root"});
    // Joined as text, so ".." reaches the service exactly as a page would send it.
    const std::string path =
        row.absolute_as_given ? row.path : tree.root().string() + "/" + row.path;

    // The result carries either the file's bytes or an error message, which the failing assertion
    // prints.
    const auto result = scope.read(path);
    if (row.expected_content == nullptr) {
        EXPECT_FALSE(result.ok()) << path;
    } else {
        ASSERT_TRUE(result.ok()) << path << ": " << result.error();
        EXPECT_EQ(std::string(result.value().begin(), result.value().end()), row.expected_content);
    }
}

// prefix_sibling_of_root checks that "alice" is not inside "al" despite the shared text prefix,
// and symlink_out_to_in checks that a name outside still passes when its real path is inside.
// missing-root is absent, and the other roots must still work.
INSTANTIATE_TEST_SUITE_P(
    Table, FileScopeReads,
    ::testing::Values(
        ReadCase{"inside", "scope/inside.txt", false, "INSIDE"},
        ReadCase{"nested", "scope/sub/nested.txt", false, "NESTED"},
        ReadCase{"dot_dot_staying_inside", "scope/sub/../inside.txt", false, "INSIDE"},
        ReadCase{"dot_dot_escape", "scope/../outside/secret.txt", false, nullptr},
        ReadCase{"outside", "outside/secret.txt", false, nullptr},
        ReadCase{"symlink_in_to_out", "scope/link_out", false, nullptr},
        ReadCase{"symlink_out_to_in", "outside/link_in", false, "INSIDE"},
        ReadCase{"directory_symlink_out", "scope/dir_link_out/secret.txt", false, nullptr},
        ReadCase{"second_root", "al/mine.txt", false, "MINE"},
        ReadCase{"prefix_sibling_of_root", "alice/theirs.txt", false, nullptr},
        ReadCase{"directory", "scope/dir", false, nullptr},
        ReadCase{"fifo_without_writer", "scope/fifo", false, nullptr},
        ReadCase{"missing", "scope/nothing.txt", false, nullptr},
        ReadCase{"relative", "scope/inside.txt", true, nullptr},
        ReadCase{"dot_relative", "./scope/inside.txt", true, nullptr},
        ReadCase{"empty", "", true, nullptr}, ReadCase{"device", "/dev/zero", true, nullptr},
        ReadCase{"system_file", "/etc/passwd", true, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The string holds an embedded NUL followed by ".png"; a call that stops at the NUL would see the
// in-scope file, so the whole string must be refused.
TEST(FileScope, RefusesANulInsideThePath) {
    const auto& tree = shared_tree().tree;
    const FileScope scope({tree / "scope"});
    const std::string path = (tree / "scope/inside.txt").string() + std::string("\0.png", 5);
    EXPECT_FALSE(scope.read(path).ok());
}

// "INSIDE" is 6 bytes: a cap of 5 refuses it and a cap of 6 allows it, so a size equal to the cap
// passes.
TEST(FileScope, RefusesFilesAboveTheSizeCap) {
    const auto& tree = shared_tree().tree;
    const FileScope scope({tree / "scope"}, 5);
    EXPECT_FALSE(scope.read((tree / "scope/inside.txt").string()).ok());
    EXPECT_TRUE(FileScope({tree / "scope"}, 6).read((tree / "scope/inside.txt").string()).ok());
}

// A root and a path, both below the scratch folder, and whether the path counts as inside.
struct ContainsCase {
    const char* root;
    const char* path;
    bool inside;
};

class FileScopeComponents : public ::testing::TestWithParam<ContainsCase> {};

// Paths are joined as filesystem paths here, unlike the textual join in the read table.
TEST_P(FileScopeComponents, ComparesWholeComponents) {
    const auto& tree = shared_tree().tree;
    const FileScope scope({tree / GetParam().root});
    EXPECT_EQ(scope.contains((tree.root() / GetParam().path).string()), GetParam().inside);
}

// The row {"al", "al"} shows that a root counts as inside itself.
INSTANTIATE_TEST_SUITE_P(Table, FileScopeComponents,
                         ::testing::Values(ContainsCase{"al", "al/mine.txt", true},
                                           ContainsCase{"al", "alice/theirs.txt", false},
                                           ContainsCase{"al", "al", true},
                                           ContainsCase{"alice", "al/mine.txt", false},
                                           ContainsCase{"scope", "scope/sub/nested.txt", true},
                                           ContainsCase{"scope", "scope2/x", false}));

// Compared as a vector, so the order is part of the contract: the home folder and the temporary
// folder come first, then the three fixed media folders.
TEST(FileScope, StandardRootsAreHomeTemporaryAndMediaFolders) {
    const auto roots = FileScope::standard_roots("/home/someone", "/tmp");
    const std::vector<fs::path> expected{"/home/someone", "/tmp", "/media", "/mnt", "/run/media"};
    EXPECT_EQ(roots, expected);
}

// A thread keeps swapping a symlink between a file in scope and one outside while reads loop; a
// read may be refused but must never return the outside content.
TEST(FileScope, SymlinkSwappedDuringReadsNeverLeaksOutsideContent) {
    // A private tree, because this test keeps rewriting a link.
    TempTree tree;
    const auto inside = tree.write("scope/inside.txt", "INSIDE");
    const auto outside = tree.write("outside/secret.txt", "OUTSIDE");
    const auto link = tree / "scope/flip";
    fs::create_symlink(inside, link);
    const FileScope scope({tree / "scope"});

    std::atomic<bool> stop{false};
    // Creates the new link under a staging name and renames it over "flip". Rename replaces the
    // target in one step, so the link always exists and readers see one target or the other. The
    // staging name is removed first in case a previous round left it behind.
    std::thread flipper([&] {
        const auto staging = tree / "scope/flip.next";
        for (bool to_outside = true; !stop.load(); to_outside = !to_outside) {
            std::error_code ignored;
            fs::remove(staging, ignored);
            fs::create_symlink(to_outside ? outside : inside, staging);
            fs::rename(staging, link);
        }
    });

    int allowed = 0;
    int refused = 0;
    int leaked = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Runs until both outcomes have been seen 2000 times; the deadline stops the loop if one
    // outcome is rare.
    while ((allowed < 2000 || refused < 2000) && std::chrono::steady_clock::now() < deadline) {
        const auto result = scope.read(link.string());
        if (!result.ok()) {
            ++refused;
        } else if (std::string(result.value().begin(), result.value().end()) == "INSIDE") {
            ++allowed;
        } else {
            ++leaked;
        }
    }
    // The thread is stopped and joined before the counts are checked, while the tree it writes
    // into still exists.
    stop = true;
    flipper.join();

    EXPECT_EQ(leaked, 0);
    // Both targets were really seen, so the race was exercised.
    EXPECT_GT(allowed, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
