// The upload checks the server repeats after the client: unsafe relative paths, the order of the
// limit checks and their reasons, and glob matching.
#include <gtest/gtest.h>

#include "knowledge/document_text.hpp"
#include "knowledge/ingest_limits.hpp"

namespace veyrak::standin {
namespace {

IngestLimits small_limits() {
    return {{"build", "node_modules"}, {"*.lock", "gen-*", "?.tmp"}, {".png", ".bin"}, 3, 100};
}

struct PathCase {
    const char* given;
    bool accepted;
    std::vector<std::string> folders;
    const char* filename;
};

class UploadPaths : public ::testing::TestWithParam<PathCase> {};

TEST_P(UploadPaths, SplitOrRefuse) {
    const auto& row = GetParam();
    const auto path = upload_path(row.given);
    ASSERT_EQ(path.has_value(), row.accepted) << row.given;
    if (!path) return;
    EXPECT_EQ(path->folders, row.folders);
    EXPECT_EQ(path->filename, row.filename);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UploadPaths,
    ::testing::Values(
        PathCase{"notes.md", true, {}, "notes.md"},
        PathCase{"Docs/sub/notes.md", true, {"Docs", "sub"}, "notes.md"},
        PathCase{"Docs\\sub\\notes.md", true, {"Docs", "sub"}, "notes.md"},
        PathCase{"Docs//notes.md", true, {"Docs"}, "notes.md"},
        PathCase{"../notes.md", false, {}, ""}, PathCase{"Docs/../../etc/passwd", false, {}, ""},
        PathCase{"./notes.md", false, {}, ""}, PathCase{"/etc/passwd", false, {}, ""},
        PathCase{"\\\\server\\share\\x.md", false, {}, ""}, PathCase{"C:\\x.md", false, {}, ""},
        PathCase{"Docs/a\x01b.md", false, {}, ""}, PathCase{"Docs/a\nb.md", false, {}, ""},
        PathCase{"", false, {}, ""}, PathCase{"///", false, {}, ""}));

struct RefusalCase {
    const char* path;
    std::int64_t size;
    const char* reason;  // empty: accepted
};

class Refusals : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(Refusals, FirstFailingCheckGivesTheReason) {
    const auto& row = GetParam();
    const auto path = upload_path(row.path);
    ASSERT_TRUE(path) << row.path;
    EXPECT_EQ(refusal(small_limits(), *path, row.size).value_or(""), row.reason) << row.path;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Refusals,
    ::testing::Values(RefusalCase{"a/b/c.md", 10, ""},
                      // Depth counts the file itself, and wins over every later check.
                      RefusalCase{"a/b/c/d.png", 0, "nested deeper than 3 folders"},
                      RefusalCase{"Build/x.md", 10, "inside Build/, never indexed"},
                      RefusalCase{"src/gen-api/x.md", 10, "inside gen-api/, never indexed"},
                      // A file named like a skipped folder is not inside it.
                      RefusalCase{"src/build", 10, ""},
                      RefusalCase{"yarn.LOCK", 10, "generated or lock file (*.lock)"},
                      RefusalCase{"x.tmp", 10, "generated or lock file (?.tmp)"},
                      RefusalCase{"xy.tmp", 10, ""},
                      RefusalCase{"photo.PNG", 10, "binary file (.png)"},
                      // A leading dot alone is no extension, and globs are anchored.
                      RefusalCase{".png", 10, ""}, RefusalCase{"my.lock.md", 10, ""},
                      RefusalCase{"big.md", 101, "larger than 100 B"},
                      RefusalCase{"empty.md", 0, "empty file"}));

struct GlobCase {
    const char* glob;
    const char* segment;
    bool matches;
};

class Globs : public ::testing::TestWithParam<GlobCase> {};

TEST_P(Globs, AnchoredCaseInsensitiveLiteral) {
    const auto& row = GetParam();
    EXPECT_EQ(glob_matches(row.glob, row.segment), row.matches) << row.glob << " " << row.segment;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Globs,
    ::testing::Values(GlobCase{"*.min.js", "app.MIN.js", true},
                      GlobCase{"*.min.js", "app.min.js.map", false}, GlobCase{"a.c", "abc", false},
                      GlobCase{"[ab].md", "[ab].md", true}, GlobCase{"[ab].md", "a.md", false},
                      GlobCase{"?", "ё", true}, GlobCase{"?", "", false},
                      GlobCase{"*a*b*", "xxaxxbxx", true}, GlobCase{"*a*b*", "xxbxxaxx", false},
                      GlobCase{"*", "", true}));

struct SizeCase {
    std::int64_t bytes;
    const char* text;
};

class ByteSizes : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ByteSizes, Formatted) {
    EXPECT_EQ(byte_size(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, ByteSizes,
                         ::testing::Values(SizeCase{512, "512 B"}, SizeCase{1023, "1023 B"},
                                           SizeCase{1536, "1.5 KB"}, SizeCase{12 << 20, "12 MB"},
                                           SizeCase{std::int64_t{3} << 40, "3.0 TB"}));

TEST(Passages, CutAtBoundariesKeepingPagesAndWholeCharacters) {
    const auto found =
        passages({{2, "first paragraph\n\nsecond paragraph"}, {std::nullopt, "ёёёёё"}}, 20);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, "first paragraph");
    EXPECT_EQ(found[1].text, "second paragraph");
    EXPECT_EQ(found[0].page, 2);
    // Ten bytes of two-byte letters in a limit of 20: one passage, no letter split.
    EXPECT_EQ(found[2].text, "ёёёёё");
    EXPECT_FALSE(found[2].page);
    const auto long_word = passages({{std::nullopt, std::string(9, 'a') + "ёё"}}, 10);
    ASSERT_EQ(long_word.size(), 2u);
    EXPECT_EQ(long_word[0].text, std::string(9, 'a'));
    EXPECT_EQ(long_word[1].text, "ёё");
}

}  // namespace
}  // namespace veyrak::standin
