// The save grant: only byte-identical chosen paths of the same window instance can be written, and
// a symlink or FIFO planted at a chosen path is refused.
#include "core/services/save_grant.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <span>

#include "core/services/file_io.hpp"
#include "temp_tree.hpp"

namespace {

namespace fs = std::filesystem;
using veyrak::host::SaveGrant;
using veyrak::host::WindowId;

// Two distinct ids stand for two window instances, so each check below can tell one window's grant
// from another's.
constexpr WindowId kMain = 1;
constexpr WindowId kViewer = 2;
using veyrak::host::write_all;
using veyrak::host::testing::TempTree;

// Fatal assertions in this void helper return only from the helper, so a failed open or write
// marks the test failed but the caller's later expectations still run.
void write_through(const SaveGrant& grant, WindowId window, const fs::path& path,
                   std::string_view text) {
    auto fd = grant.open_for_write(window, path.string());
    ASSERT_TRUE(fd.ok()) << fd.error();
    // Views the characters as bytes without copying; the span deduces const std::uint8_t elements
    // for write_all.
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(write_all(fd.value().get(), bytes).ok());
}

TEST(SaveGrant, WritesOnlyTheChosenPathsOfTheSameWindow) {
    TempTree tree;
    SaveGrant grant;
    const auto chosen = tree / "report.csv";
    const auto second = tree / "notes.txt";
    const auto unchosen = tree / "other.csv";
    grant.add(kMain, chosen.string());
    grant.add(kMain, second.string());

    write_through(grant, kMain, chosen, "a,b\n");
    write_through(grant, kMain, second, "kept");
    EXPECT_EQ(TempTree::read(chosen), "a,b\n");
    EXPECT_EQ(TempTree::read(second), "kept");

    EXPECT_FALSE(grant.open_for_write(kMain, unchosen.string()).ok());
    EXPECT_FALSE(fs::exists(unchosen));
    // Same path, other window instance: a path granted to kMain is not writable from kViewer, so
    // the grant is keyed by window as well as path.
    EXPECT_FALSE(grant.open_for_write(kViewer, chosen.string()).ok());
}

TEST(SaveGrant, ComparesPathsByteForByte) {
    TempTree tree;
    SaveGrant grant;
    const auto chosen = tree / "report.csv";
    grant.add(kMain, chosen.string());
    // Each spelling names the same file on disk but differs from the granted string, so each must
    // be refused; the grant does not normalise paths.
    for (const auto& alias :
         {tree.root().string() + "//report.csv", tree.root().string() + "/./report.csv",
          tree.root().string() + "/x/../report.csv"}) {
        EXPECT_FALSE(grant.open_for_write(kMain, alias).ok()) << alias;
    }
}

TEST(SaveGrant, ForgettingAWindowDropsItsPaths) {
    TempTree tree;
    SaveGrant grant;
    const auto chosen = tree / "a.txt";
    grant.add(kViewer, chosen.string());
    // The same path granted to two windows; forgetting one must leave the other's entry in place.
    grant.add(kMain, chosen.string());
    grant.forget(kViewer);
    EXPECT_FALSE(grant.allows(kViewer, chosen.string()));
    EXPECT_TRUE(grant.allows(kMain, chosen.string()));
}

TEST(SaveGrant, RefusesASymlinkPlantedAtTheChosenPath) {
    TempTree tree;
    SaveGrant grant;
    const auto victim = tree.write("victim.txt", "precious");
    const auto chosen = tree / "export.txt";
    fs::create_symlink(victim, chosen);
    grant.add(kMain, chosen.string());

    EXPECT_FALSE(grant.open_for_write(kMain, chosen.string()).ok());
    EXPECT_EQ(TempTree::read(victim), "precious");
}

TEST(SaveGrant, RefusesAFifoPlantedAtTheChosenPathWithoutBlocking) {
    TempTree tree;
    SaveGrant grant;
    const auto chosen = tree / "export.txt";
    // Opening a FIFO for writing normally blocks until a reader appears, so this test only
    // finishes if the refusal comes without such an open.
    ASSERT_EQ(::mkfifo(chosen.c_str(), 0600), 0);
    grant.add(kMain, chosen.string());
    EXPECT_FALSE(grant.open_for_write(kMain, chosen.string()).ok());
}

TEST(SaveGrant, ReplacesTheContentOfAnExistingChosenFile) {
    TempTree tree;
    SaveGrant grant;
    // The old content is longer than the new, so without truncation the file would read "newuch
    // longer old content" instead of "new".
    const auto chosen = tree.write("old.txt", "a much longer old content");
    grant.add(kMain, chosen.string());
    write_through(grant, kMain, chosen, "new");
    EXPECT_EQ(TempTree::read(chosen), "new");
}

}  // namespace
