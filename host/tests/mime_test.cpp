// The content types whose mistakes break loading: module scripts, wasm, HTML charset, SVG and
// unknowns.
#include "core/mime.hpp"

#include <gtest/gtest.h>

namespace {

// expected is the whole content type, including the charset parameter that HTML carries.
struct MimeCase {
    const char* path;
    const char* expected;
};

class MimeTypes : public ::testing::TestWithParam<MimeCase> {};

// The comparison is exact, so a missing or differently written charset fails.
TEST_P(MimeTypes, ChosenByExtension) {
    EXPECT_EQ(veyrak::host::mime_type_for(GetParam().path), GetParam().expected);
}

// Matching ignores case (.MJS), looks only at the last path component ("/dir.js/README" has no
// extension) and uses only the final suffix (.gz in "archive.tar.gz"). Anything unknown falls back
// to application/octet-stream.
INSTANTIATE_TEST_SUITE_P(Table, MimeTypes,
                         ::testing::Values(MimeCase{"/assets/index-abc.js", "text/javascript"},
                                           MimeCase{"/pdf.worker.MJS", "text/javascript"},
                                           MimeCase{"/index.html", "text/html; charset=utf-8"},
                                           MimeCase{"/a.wasm", "application/wasm"},
                                           MimeCase{"/icon.svg", "image/svg+xml"},
                                           MimeCase{"/fonts/inter.woff2", "font/woff2"},
                                           MimeCase{"/dir.js/README", "application/octet-stream"},
                                           MimeCase{"/noextension", "application/octet-stream"},
                                           MimeCase{"/archive.tar.gz",
                                                    "application/octet-stream"}));

}  // namespace
