// Attachments: the upload's limits and names, streaming to disk without leftovers, per-user
// ownership of every read, and the turn that carries them.
#include <gtest/gtest.h>

#include <filesystem>

#include "chat_stream_client.hpp"
#include "multipart_form.hpp"
#include "routes/upload_names.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// 1u << 20 is 1,048,576 bytes, the 1 MiB named in the refusal detail; it is the server's fourth
// option and sizes the rows at and just over the limit.
constexpr size_t kLimit = 1u << 20;
// Each test builds its own server with two members, so stored files and tokens never carry over
// between tests.
class AttachmentsTest : public ::testing::Test {
  protected:
    AttachmentsTest()
        : server(TestServer::Options{{}, true, std::chrono::milliseconds(15'000), kLimit}) {}

    void SetUp() override {
        for (const auto* name : {"member", "other"}) {
            ASSERT_EQ(server.create_user({{"username", name}, {"password", "attachment password"}})
                          .status,
                      201);
        }
        member_token = server.sign_in("member", "attachment password");
        other_token = server.sign_in("other", "attachment password");
        member = TestServer::bearer(member_token);
        other = TestServer::bearer(other_token);
    }

    // Sends parts as a multipart form with headers built by form_headers from who; an empty who
    // sends no token.
    Reply upload(const std::vector<FormPart>& parts, const httplib::Headers& who) {
        return server.send("POST", "/api/v1/attachments", multipart(parts), form_headers(who));
    }

    // Uploads a text file as member and returns its id, or an empty string if the reply has none;
    // a wrong status is reported without stopping the test.
    std::string upload_text(const std::string& filename, const std::string& content) {
        const auto reply = upload({{"file", filename, "text/plain", content}}, member);
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    // Every file in the attachment folder, with the temporary ones.
    std::vector<std::string> stored_files() const {
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(server.data_folder() / "attachments")) {
            names.push_back(entry.path().filename().string());
        }
        return names;
    }

    TestServer server;
    std::string member_token;
    std::string other_token;
    httplib::Headers member;
    httplib::Headers other;
};

struct UploadCase {
    std::string name;
    std::vector<FormPart> parts;
    int status;
    json expected;
};

std::ostream& operator<<(std::ostream& out, const UploadCase& row) {
    return out << row.name;
}

class UploadTable : public AttachmentsTest, public ::testing::WithParamInterface<UploadCase> {};

// Each row uploads as member, then checks the status, a subset of the answer, and what the folder
// holds.
TEST_P(UploadTable, AnswersAndStoresAsItShould) {
    const auto& row = GetParam();
    const auto reply = upload(row.parts, member);
    EXPECT_EQ(reply.status, row.status) << reply.text;
    EXPECT_TRUE(json_contains(reply.body, row.expected)) << reply.text;
    const auto files = stored_files();
    // Only whole uploads are kept, each under a made-up name; nothing temporary is left behind.
    EXPECT_EQ(files.size(), row.status == 201 ? 1u : 0u);
    for (const auto& file : files) {
        // A kept name is 16 lowercase hex digits plus .bin, 20 characters: the first character
        // that is not a hex digit must be the dot at index 16.
        const bool made_up = file.size() == 20 && file.ends_with(".bin") &&
                             file.find_first_not_of("0123456789abcdef") == 16;
        EXPECT_TRUE(made_up) << file;
    }
}

// Only a name's last part is kept, so ../../etc/passwd becomes passwd and a name of dots alone
// becomes file. A generic or malformed type yields to the extension; parameters and capitals are
// dropped from a plain type. Exactly kLimit bytes is kept and one more is 413. Later file fields
// are ignored: first.txt, size 1, wins.
INSTANTIATE_TEST_SUITE_P(
    Rows, UploadTable,
    ::testing::Values(
        UploadCase{"text_file",
                   {{"file", "notes.txt", "text/plain", "hello"}},
                   201,
                   {{"filename", "notes.txt"}, {"mime", "text/plain"}, {"size_bytes", 5}}},
        UploadCase{"empty_file",
                   {{"file", "empty.md", "", ""}},
                   201,
                   {{"filename", "empty.md"}, {"mime", "text/markdown"}, {"size_bytes", 0}}},
        UploadCase{"exactly_the_limit",
                   {{"file", "full.bin", "application/octet-stream", std::string(kLimit, 'x')}},
                   201,
                   {{"size_bytes", kLimit}, {"mime", "application/octet-stream"}}},
        UploadCase{"one_byte_over_the_limit",
                   {{"file", "big.bin", "", std::string(kLimit + 1, 'x')}},
                   413,
                   {{"detail", "The file is larger than the limit of 1 MiB."}}},
        UploadCase{"path_climbing_name",
                   {{"file", "../../etc/passwd", "text/plain", "x"}},
                   201,
                   {{"filename", "passwd"}}},
        UploadCase{"windows_path_name",
                   {{"file", "C:\\\\Users\\\\me\\\\report.pdf", "", "%PDF"}},
                   201,
                   {{"filename", "report.pdf"}, {"mime", "application/pdf"}}},
        UploadCase{"dots_only_name", {{"file", "..", "", "x"}}, 201, {{"filename", "file"}}},
        UploadCase{"generic_type_with_a_known_extension",
                   {{"file", "shot.PNG", "application/octet-stream", "png"}},
                   201,
                   {{"mime", "image/png"}}},
        UploadCase{"type_with_parameters",
                   {{"file", "page.html", "Text/HTML; charset=utf-8", "<p>"}},
                   201,
                   {{"mime", "text/html"}}},
        UploadCase{"malformed_type_falls_back",
                   {{"file", "data.json", "not a type", "{}"}},
                   201,
                   {{"mime", "application/json"}}},
        UploadCase{"armenian_name",
                   {{"file", "Հաշվետվություն.txt", "text/plain", "x"}},
                   201,
                   {{"filename", "Հաշվետվություն.txt"}}},
        UploadCase{"first_file_field_wins",
                   {{"note", "", "", "a note", true},
                    {"file", "first.txt", "text/plain", "1"},
                    {"file", "second.txt", "text/plain", "22"}},
                   201,
                   {{"filename", "first.txt"}, {"size_bytes", 1}}},
        UploadCase{"no_file_field",
                   {{"other", "x.txt", "text/plain", "x"}},
                   422,
                   {{"detail", {{{"loc", {"body", "file"}}}}}}}),
    [](const auto& info) { return info.param.name; });

// A JSON body instead of a form is 415 and writes nothing.
TEST_F(AttachmentsTest, RefusesABodyThatIsNotAForm) {
    const auto reply = server.send_json("POST", "/api/v1/attachments", {{"file", "x"}}, member);
    EXPECT_EQ(reply.status, 415) << reply.text;
    EXPECT_TRUE(stored_files().empty());
}

TEST_F(AttachmentsTest, AnAnnouncedOversizedUploadIsRefusedWithItsDetail) {
    // Far beyond the file limit: refused on its announced length, and still answered in full.
    const auto body = multipart({{"file", "huge.bin", "", std::string(3 * kLimit, 'x')}});
    const auto reply = server.send("POST", "/api/v1/attachments", body, form_headers(member));
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.body.value("detail", ""), "The file is larger than the limit of 1 MiB.");
    EXPECT_TRUE(stored_files().empty());
    // The connection was read to the end, so the server still answers the next request.
    EXPECT_EQ(server.send("GET", "/api/v1/health").status, 200);
}

// Sends 2 MiB plus the form's framing with no Content-Length: a content provider without a length
// makes httplib use chunked transfer encoding, so the server cannot refuse on an announced length
// and must stop while reading. Pieces are at most 64 KiB, so about 33 go out.
TEST_F(AttachmentsTest, AChunkedOversizedUploadIsRefusedAndLeavesNothing) {
    const auto body = multipart({{"file", "chunked.bin", "", std::string(2 * kLimit, 'y')}});
    httplib::Client client("127.0.0.1", server.port());
    client.set_read_timeout(10, 0);
    auto headers = form_headers(member);
    size_t sent = 0;
    const auto result = client.Post(
        "/api/v1/attachments", headers,
        [&](size_t, httplib::DataSink& sink) {
            // min against the bytes left keeps the last piece inside the body; done is called once
            // every byte is written.
            const size_t piece = std::min<size_t>(64 * 1024, body.size() - sent);
            sink.write(body.data() + sent, piece);
            sent += piece;
            if (sent == body.size()) sink.done();
            return true;
        },
        std::string("multipart/form-data; boundary=") + kFormBoundary);
    // ASSERT keeps a failed request's result from being dereferenced and prints its error text
    // instead.
    ASSERT_TRUE(result) << httplib::to_string(result.error());
    EXPECT_EQ(result->status, 413) << result->body;
    EXPECT_NE(result->body.find("limit of 1 MiB"), std::string::npos) << result->body;
    EXPECT_TRUE(stored_files().empty());
}

// 200,000 bytes with no token must get a 401 answer and store nothing, not a closed connection.
TEST_F(AttachmentsTest, AnUploadWithoutATokenIsAnsweredNotDropped) {
    const auto reply = upload({{"file", "a.txt", "text/plain", std::string(200'000, 'z')}}, {});
    EXPECT_EQ(reply.status, 401);
    EXPECT_TRUE(stored_files().empty());
}

// The other member gets 404 on every read route, the download and viewer routes each with their
// own detail.
TEST_F(AttachmentsTest, ReadsBelongToTheOwnerAlone) {
    const auto id = upload_text("mine.txt", "first line\nsecond line");
    const auto download = server.send("GET", "/api/v1/attachments/" + id + "/download", "", member);
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.text, "first line\nsecond line");
    // The name goes out as filename*=UTF-8'' followed by the name, unlike the quoted filename of
    // an artifact download.
    EXPECT_EQ(download.header("Content-Disposition"), "attachment; filename*=UTF-8''mine.txt");
    EXPECT_EQ(download.header("X-Content-Type-Options"), "nosniff");

    const auto preview = server.send("GET", "/api/v1/preview/attachments/" + id, "", member);
    EXPECT_EQ(preview.status, 200);
    EXPECT_TRUE(
        json_contains(preview.body, {{"kind", "text"},
                                     {"filename", "mine.txt"},
                                     {"content", "first line\nsecond line"},
                                     {"truncated", false},
                                     {"download_url", "/api/v1/attachments/" + id + "/download"}}))
        << preview.text;

    for (const auto& [path, detail] : std::vector<std::pair<std::string, std::string>>{
             {"/api/v1/attachments/" + id + "/download", "Attachment not found"},
             {"/api/v1/preview/attachments/" + id, "Document not found"},
             {"/api/v1/preview/attachments/" + id + "/raw", "Document not found"}}) {
        const auto reply = server.send("GET", path, "", other);
        EXPECT_EQ(reply.status, 404) << path;
        EXPECT_EQ(reply.body.value("detail", ""), detail) << path;
    }
}

TEST_F(AttachmentsTest, ImagesPreviewAsImagesWithTheirBytes) {
    // The explicit length keeps the two trailing zero bytes, at which the const char* constructor
    // alone would stop.
    const std::string pixels("\x89PNG\r\n\x1a\n\0\0", 10);
    const auto reply = upload({{"file", "shot.png", "image/png", pixels}}, member);
    ASSERT_EQ(reply.status, 201) << reply.text;
    const auto id = reply.body.at("id").get<std::string>();
    const auto preview = server.send("GET", "/api/v1/preview/attachments/" + id, "", member);
    EXPECT_TRUE(json_contains(preview.body, {{"kind", "image"}, {"mime", "image/png"}}));
    // An image preview has no content field; its bytes come from the raw route, with the stored
    // type and a bare sandbox policy.
    EXPECT_FALSE(preview.body.contains("content"));
    const auto raw = server.send("GET", "/api/v1/preview/attachments/" + id + "/raw", "", member);
    EXPECT_EQ(raw.status, 200);
    EXPECT_EQ(raw.text, pixels);
    EXPECT_EQ(raw.header("Content-Type"), "image/png");
    EXPECT_EQ(raw.header("Content-Security-Policy"), "sandbox");
}

// The first turn lists the uploaded id beside another and is refused whole with 404. In the
// second, the demo model links the file by name with a percent-encoded target (space %20,
// parentheses %28 and %29) and quotes its text as a block quote. Both stored messages carry the
// same id and filename reference.
TEST_F(AttachmentsTest, ATurnCarriesItsFilesAndTheDemoModelReadsThem) {
    const auto id = upload_text("plan (v2).txt", "Quarterly plan: hire two engineers.");
    const auto conversation =
        server.send_json("POST", "/api/v1/conversations", json::object(), member);
    const auto conversation_id = conversation.body.at("id").get<std::string>();
    const auto unknown = stream_chat(server.port(), member_token,
                                     {{"conversation_id", conversation_id},
                                      {"content", "read it"},
                                      {"attachment_ids", {id, "0000000000000000"}}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_NE(unknown.text.find("Attachment not found"), std::string::npos) << unknown.text;

    const auto answer = stream_chat(server.port(), member_token,
                                    {{"conversation_id", conversation_id},
                                     {"content", "Summarise the file"},
                                     {"attachment_ids", {id}}});
    ASSERT_EQ(answer.status, 200) << answer.text;
    const auto text = answer.answer_text();
    EXPECT_NE(text.find("You attached [plan (v2).txt](plan%20%28v2%29.txt)."), std::string::npos)
        << text;
    EXPECT_NE(text.find("> Quarterly plan: hire two engineers."), std::string::npos) << text;

    const auto detail =
        server.send("GET", "/api/v1/conversations/" + conversation_id, "", member).body;
    const auto& messages = detail.at("messages");
    // Two messages, the member's turn and the answer, show the refused first turn stored nothing.
    ASSERT_EQ(messages.size(), 2u) << detail.dump();
    const auto references = json::array({{{"id", id}, {"filename", "plan (v2).txt"}}});
    EXPECT_EQ(messages.at(0).at("attachments"), references);
    EXPECT_EQ(messages.at(1).at("attachments"), references) << "the answer links the file it read";
}

// The id belongs to member, so other's turn must be 404 and the stream must never hold the file's
// text.
TEST_F(AttachmentsTest, AnotherUsersAttachmentCannotRideAlong) {
    const auto id = upload_text("private.txt", "secret");
    const auto conversation =
        server.send_json("POST", "/api/v1/conversations", json::object(), other);
    const auto reply = stream_chat(server.port(), other_token,
                                   {{"conversation_id", conversation.body.at("id")},
                                    {"content", "what does it say?"},
                                    {"attachment_ids", {id}}});
    EXPECT_EQ(reply.status, 404);
    EXPECT_EQ(reply.text.find("secret"), std::string::npos);
}

struct NameCase {
    std::string given;
    std::string kept;
};

// Calls safe_filename directly, without a server.
class SafeFilename : public ::testing::TestWithParam<NameCase> {};

TEST_P(SafeFilename, KeepsOnlyAShowableLastPart) {
    EXPECT_EQ(safe_filename(GetParam().given), GetParam().kept);
}

// Only the last path part is kept, ends are trimmed, control characters and invalid or overlong
// UTF-8 bytes are dropped, and an empty result becomes file. Length is capped at 255 bytes: 254
// a's plus ж, two bytes in UTF-8, make 256, and since a cut at 255 would split ж, it goes whole
// and 254 remain.
INSTANTIATE_TEST_SUITE_P(
    Rows, SafeFilename,
    ::testing::Values(NameCase{"report.pdf", "report.pdf"}, NameCase{"a/b/c.txt", "c.txt"},
                      NameCase{"..\\..\\boot.ini", "boot.ini"}, NameCase{"dir/", "file"},
                      NameCase{"", "file"}, NameCase{"...", "file"},
                      NameCase{"  padded.txt  ", "padded.txt"},
                      NameCase{"line\r\nbreak\t.txt", "linebreak.txt"},
                      NameCase{std::string("nul\0byte.txt", 12), "nulbyte.txt"},
                      NameCase{"bad\xff\xfeutf8.txt", "badutf8.txt"},
                      NameCase{"over\xc0\xaflong.txt", "overlong.txt"},
                      NameCase{"surrogate\xed\xa0\x80.txt", "surrogate.txt"},
                      NameCase{"файл.txt", "файл.txt"},
                      NameCase{std::string(300, 'a'), std::string(255, 'a')},
                      // A character is never cut in half at the length limit.
                      NameCase{std::string(254, 'a') + "ж", std::string(254, 'a')}));

struct MimeCase {
    std::string given;
    std::string filename;
    std::string stored;
};

class StoredMime : public ::testing::TestWithParam<MimeCase> {};

// stored_mime keeps a given type that is a plain type/subtype, lowercased and without parameters;
// otherwise it goes by the extension, whatever its case, and falls back to
// application/octet-stream. text/html with a header line appended is refused, so a.txt gives
// text/plain; noslash with archive.tar.gz gives application/octet-stream.
TEST_P(StoredMime, TrustsOnlyAPlainType) {
    EXPECT_EQ(stored_mime(GetParam().given, GetParam().filename), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, StoredMime,
    ::testing::Values(MimeCase{"text/plain", "a.bin", "text/plain"},
                      MimeCase{"IMAGE/PNG", "a", "image/png"},
                      MimeCase{"text/csv; charset=utf-8", "a", "text/csv"},
                      MimeCase{"", "a.JPEG", "image/jpeg"},
                      MimeCase{"application/octet-stream", "x.svg", "image/svg+xml"},
                      MimeCase{"text/html\r\nX-Evil: 1", "a.txt", "text/plain"},
                      MimeCase{"text/<script>", "a.md", "text/markdown"},
                      MimeCase{"noslash", "archive.tar.gz", "application/octet-stream"},
                      MimeCase{"/", "", "application/octet-stream"},
                      MimeCase{std::string(200, 'a') + "/b", "a.pdf", "application/pdf"}));

}  // namespace
}  // namespace veyrak::standin::testing
