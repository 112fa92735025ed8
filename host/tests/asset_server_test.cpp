// Serving the page origin from a table: path rules (traversal, percent-encoding, unknown paths),
// content types, the policy header on HTML only, and corrupt entries.
#include "core/assets/asset_server.hpp"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

using namespace veyrak::host;

// Brotli-compresses text at quality 5, the form the table stores. The buffer starts at the
// encoder's worst-case size plus 64 spare bytes and is then cut to the size the encoder reports.
// EXPECT_TRUE records a failed compression without stopping the test.
std::vector<unsigned char> compress(std::string_view text) {
    std::vector<unsigned char> out(BrotliEncoderMaxCompressedSize(text.size()) + 64);
    std::size_t size = out.size();
    EXPECT_TRUE(BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                                      reinterpret_cast<const std::uint8_t*>(text.data()), &size,
                                      out.data()));
    out.resize(size);
    return out;
}

// A small table the way the packer lays it out: sorted by path.
class Fixture {
  public:
    Fixture() {
        add("/a b.txt", "spaced");
        add("/assets/index-abc.js", "export {};");
        // Compressed from empty text; its recorded size is overwritten below so it reads as a
        // corrupt entry.
        add("/corrupt.css", "");
        // The length is given explicitly because the content holds a zero byte, which a plain
        // literal would cut off.
        add("/fonts/inter.woff2", std::string("wOF2\0\1", 6));
        add("/index.html", "<!doctype html><p>hi</p>");
        add("/pdf.worker.min-x.mjs", "self.onmessage=null;");
        // Index 2 is "/corrupt.css": it says 999 bytes while its data decompresses to none, and
        // the server must answer it with 500.
        entries_[2].raw_size = 999;  // recorded size disagrees with the data
    }
    // The span views entries_, so it is valid only while the Fixture lives; every test keeps the
    // fixture alive longer than its server.
    std::span<const AssetEntry> table() const { return entries_; }

  private:
    void add(std::string_view path, std::string_view content) {
        // blobs_ is a deque, so emplace_back never moves earlier blobs and the data pointers held
        // in entries_ stay valid; a vector could reallocate and leave them dangling.
        const auto& blob = blobs_.emplace_back(compress(content));
        // The path view points at a string literal, which lives for the whole program.
        entries_.push_back({path, blob.data(), blob.size(), content.size()});
    }
    std::deque<std::vector<unsigned char>> blobs_;
    std::vector<AssetEntry> entries_;
};

// Given to the server, and expected back only on HTML responses.
const std::string kPolicy = "default-src 'self'";

struct ServeCase {
    const char* method;
    const char* host;
    const char* path;
    int status;
    std::string content_type;
    // A std::string rather than a pointer, so bodies holding zero bytes compare by their full
    // length.
    std::string body;
    bool has_policy;
};

class Serve : public ::testing::TestWithParam<ServeCase> {};

TEST_P(Serve, AnswersFromTheTable) {
    Fixture fixture;
    AssetServer server(fixture.table(), kPolicy);
    const auto& row = GetParam();
    const auto response = server.serve(row.method, row.host, row.path);
    EXPECT_EQ(response.status, row.status);
    EXPECT_EQ(response.content_type, row.content_type);
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()), row.body);
    EXPECT_EQ(response.content_security_policy, row.has_policy ? kPolicy : "");
}

const std::string kHtml = "text/html; charset=utf-8";
const std::string kText = "text/plain; charset=utf-8";
const std::string kIndex = "<!doctype html><p>hi</p>";

// "/" answers the page document, and HEAD gets the same body as GET. A single percent-escape of an
// ordinary character is decoded once ("%20" becomes a space, "%2D" becomes "-"). Encoded dots or
// slashes, backslashes, a NUL, double encoding, a bare or malformed "%", case changes, empty or
// doubled slashes, a trailing slash and any host other than "localhost" all get 404. Any method
// other than GET or HEAD gets 405.
INSTANTIATE_TEST_SUITE_P(
    Table, Serve,
    ::testing::Values(
        ServeCase{"GET", "localhost", "/", 200, kHtml, kIndex, true},
        ServeCase{"GET", "localhost", "/index.html", 200, kHtml, kIndex, true},
        ServeCase{"HEAD", "localhost", "/index.html", 200, kHtml, kIndex, true},
        ServeCase{"GET", "localhost", "/assets/index-abc.js", 200, "text/javascript", "export {};",
                  false},
        ServeCase{"GET", "localhost", "/pdf.worker.min-x.mjs", 200, "text/javascript",
                  "self.onmessage=null;", false},
        ServeCase{"GET", "localhost", "/fonts/inter.woff2", 200, "font/woff2",
                  std::string("wOF2\0\1", 6), false},
        ServeCase{"GET", "localhost", "/a%20b.txt", 200, kText, "spaced", false},
        ServeCase{"GET", "localhost", "/assets/index%2Dabc.js", 200, "text/javascript",
                  "export {};", false},
        // unknown paths: no fallback to the page document
        ServeCase{"GET", "localhost", "/chat", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/missing.js", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/index.html/", 404, kText, "", false},
        ServeCase{"GET", "localhost", "//index.html", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/INDEX.HTML", 404, kText, "", false},
        ServeCase{"GET", "localhost", "", 404, kText, "", false},
        // traversal and encodings
        ServeCase{"GET", "localhost", "/assets/../index.html", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/./index.html", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/%2e%2e/index.html", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/assets/%2E%2E/index.html", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/%252e%252e/index.html", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/index.html%00", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/assets%5Cindex-abc.js", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/assets\\index-abc.js", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/index.html%", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/%zzindex.html", 404, kText, "", false},
        ServeCase{"GET", "localhost", "/%2findex.html", 404, kText, "", false},
        // wrong host or method, corrupt entry
        ServeCase{"GET", "evil.example", "/index.html", 404, kText, "", false},
        ServeCase{"GET", "", "/index.html", 404, kText, "", false},
        ServeCase{"POST", "localhost", "/index.html", 405, kText, "", false},
        ServeCase{"GET", "localhost", "/corrupt.css", 500, kText, "", false}));

// Equal data pointers show that both responses view the same stored bytes, so the entry is
// decompressed on the first request and reused rather than decoded again.
TEST(AssetServer, DecompressesOnceAndKeepsTheBytes) {
    Fixture fixture;
    AssetServer server(fixture.table(), kPolicy);
    const auto first = server.serve("GET", "localhost", "/assets/index-abc.js");
    const auto second = server.serve("GET", "localhost", "/assets/index-abc.js");
    EXPECT_EQ(first.body.data(), second.body.data());
}

}  // namespace
