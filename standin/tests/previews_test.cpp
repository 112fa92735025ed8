// Previews: the record built from each kind of stored file (office files made here with libzip),
// and the preview and raw routes over real HTTP with scripted assistant files.
#include <gtest/gtest.h>
#include <zip.h>

#include <fstream>
#include <sstream>

#include "chat_stream_client.hpp"
#include "preview/preview_record.hpp"
#include "preview/sheet_table.hpp"
#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

using Files = std::vector<std::pair<std::string, std::string>>;
// Rows spelled as nested vectors: nested braces of two texts would read as JSON objects.
using Rows = std::vector<std::vector<std::string>>;

// The bytes of a ZIP archive holding `files`, written through a temporary file.
std::string zip_bytes(const Files& files) {
    // libzip writes the archive to a file in a temporary folder, and the bytes are read back
    // before the folder goes out of scope. EXPECT is used instead of ASSERT because ASSERT cannot
    // be used in a function that returns a value.
    TemporaryFolder folder;
    const auto path = folder.path() / "archive.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, content] : files) {
        // The freep argument of 0 tells libzip not to free the buffer, so each content string must
        // stay alive until zip_close. It does, because `files` outlives this function's body.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        EXPECT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // zip_close is where libzip writes the archive out, so it must come before the file is read.
    EXPECT_EQ(zip_close(archive), 0);
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The workbook lists two sheets whose relationships appear out of order, one with an absolute
// target and one relative. Shared string 1 is split into runs "Co" and "st" and reads as "Cost".
// Sheet 1 holds an inline escaped "<b>", a value in C2 with no B2 (expected as an empty middle
// cell), a boolean 1 (expected as "TRUE") and shared index 99, which has no string (expected as
// ""). Sheet 2 has rows without r attributes.
std::string xlsx_fixture() {
    return zip_bytes({
        {"xl/workbook.xml",
         R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>
<sheet name="Budget" sheetId="1" r:id="rId1"/><sheet name="Notes &amp; more" sheetId="2" r:id="rId2"/>
</sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships><Relationship Id="rId2" Target="worksheets/sheet2.xml"/>)"
         R"(<Relationship Id="rId1" Target="/xl/worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/sharedStrings.xml",
         R"(<sst><si><t>Item</t></si><si><r><t>Co</t></r><r><t>st</t></r></si>)"
         R"(<si><t xml:space="preserve">two
lines</t></si></sst>)"},
        {"xl/worksheets/sheet1.xml",
         R"(<worksheet><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c></row>)"
         R"(<row r="2"><c r="A2" t="inlineStr"><is><t>&lt;b&gt;</t></is></c><c r="C2"><v>12.5</v></c></row>)"
         R"(<row r="3"><c r="A3" t="b"><v>1</v></c><c r="B3" t="s"><v>99</v></c></row></sheetData></worksheet>)"},
        {"xl/worksheets/sheet2.xml",
         R"(<worksheet><sheetData><row><c t="s"><v>2</v></c></row></sheetData></worksheet>)"},
    });
}

// The fixture covers a Heading2 paragraph (expected as h2), two runs joined with markup to escape,
// two numbered paragraphs (expected as one ul), a w:br inside a run (expected as br), and a
// one-cell table.
std::string docx_fixture() {
    return zip_bytes(
        {{"word/document.xml",
          R"(<w:document xmlns:w="w"><w:body>)"
          R"(<w:p><w:pPr><w:pStyle w:val="Heading2"/></w:pPr><w:r><w:t>Plan</w:t></w:r></w:p>)"
          R"(<w:p><w:r><w:t xml:space="preserve">A &lt;script&gt; </w:t></w:r>)"
          R"(<w:r><w:t>&amp; "quotes"</w:t></w:r></w:p>)"
          R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/></w:numPr></w:pPr><w:r><w:t>one</w:t></w:r></w:p>)"
          R"(<w:p><w:pPr><w:numPr/></w:pPr><w:r><w:t>two</w:t><w:br/><w:t>more</w:t></w:r></w:p>)"
          R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t>cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl>)"
          R"(</w:body></w:document>)"}});
}

// A header plus count − 1 data rows, so the text has exactly `count` lines. For example,
// csv_rows(3) is "n,square\n1,1\n2,4\n".
std::string csv_rows(size_t count) {
    std::string text = "n,square\n";
    for (size_t row = 1; row < count; ++row) {
        text += std::to_string(row) + "," + std::to_string(row * row) + "\n";
    }
    return text;
}

// expected is checked with json_contains, so a row lists only the keys it cares about.
struct RecordCase {
    std::string name;
    std::string filename;
    std::string mime;
    std::string bytes;
    nlohmann::json expected;  // a subset of the record
};

// gtest prints a failing parameter through PrintTo, so this shows the row name rather than the raw
// fixture bytes.
void PrintTo(const RecordCase& row, std::ostream* out) {
    *out << row.name;
}

class PreviewRecord : public ::testing::TestWithParam<RecordCase> {};

// The fields are given in order: filename, declared mime, an empty title, size, bytes and download
// URL. Every record must echo the filename, the byte size and the download URL. The dump is cut at
// 2000 characters to keep failure output short.
TEST_P(PreviewRecord, KindTextAndTables) {
    const auto& row = GetParam();
    const StoredDocument document{row.filename, row.mime,
                                  "",           static_cast<std::int64_t>(row.bytes.size()),
                                  row.bytes,    "/api/v1/x/download"};
    const auto record = preview_record(document);
    EXPECT_TRUE(json_contains(record, row.expected)) << record.dump(1).substr(0, 2000);
    EXPECT_EQ(record["filename"], row.filename);
    EXPECT_EQ(record["size_bytes"], row.bytes.size());
    EXPECT_EQ(record["download_url"], "/api/v1/x/download");
}

// Ten bytes past the limit, so the expected content is exactly kPreviewTextBytes of 'a' and is
// marked truncated.
const std::string kLongText(kPreviewTextBytes + 10, 'a');
// The limit falls inside the two-byte "ж", which must go whole.
const std::string kCutInCharacter = std::string(kPreviewTextBytes - 1, 'b') + "жz";

// Extensions match without regard to case (.MD, .JPEG). A native HTML file keeps its declared
// mime. A docx becomes html and gets its own mime, even when declared as octet-stream, while
// broken office files become unsupported. The CSV case checks BOM removal, CRLF line ends, a
// quoted comma, doubled quotes, an embedded newline and an empty last cell. A file named only
// ".md" has no extension. Non-UTF-8 text is unsupported. A cut inside the two-byte character drops
// it whole.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, PreviewRecord,
    ::testing::Values(
        RecordCase{"markdown",
                   "notes.MD",
                   "",
                   "# Title\n\nText",
                   {{"kind", "markdown"},
                    {"mime", "text/markdown"},
                    {"content", "# Title\n\nText"},
                    {"truncated", false}}},
        RecordCase{"native_html",
                   "page.html",
                   "text/html; charset=utf-8",
                   "<h1>Hi</h1><script>x()</script>",
                   {{"kind", "html"},
                    {"mime", "text/html; charset=utf-8"},
                    {"content", "<h1>Hi</h1><script>x()</script>"}}},
        RecordCase{
            "docx_rendered_escaped",
            "plan.docx",
            "application/octet-stream",
            docx_fixture(),
            {{"kind", "html"},
             {"mime", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
             {"content",
              "<h2>Plan</h2><p>A &lt;script&gt; &amp; &quot;quotes&quot;</p>"
              "<ul><li>one</li><li>two<br>more</li></ul>"
              "<table><tr><td><p>cell</p></td></tr></table>"}}},
        RecordCase{"broken_docx", "broken.docx", "", "PK not really", {{"kind", "unsupported"}}},
        RecordCase{"plain_text",
                   "readme.txt",
                   "",
                   "line 1\nline 2\n",
                   {{"kind", "text"}, {"content", "line 1\nline 2\n"}}},
        RecordCase{"code_with_language",
                   "main.py",
                   "",
                   "print('hi')\n",
                   {{"kind", "code"}, {"language", "python"}, {"mime", "text/plain"}}},
        RecordCase{"json",
                   "data.json",
                   "",
                   R"({"a": [1, 2]})",
                   {{"kind", "json"}, {"content", R"({"a": [1, 2]})"}}},
        RecordCase{
            "csv_quoted_cells",
            "people.csv",
            "text/csv",
            "\xEF\xBB\xBFname,note\r\n\"Ann, B\",\"said \"\"hi\"\"\nthen left\"\r\nCy,\n",
            {{"kind", "table"},
             {"truncated", false},
             {"tables", nlohmann::json::array({{{"name", "people"},
                                                {"truncated", false},
                                                {"rows", Rows{{"name", "note"},
                                                              {"Ann, B", "said \"hi\"\nthen left"},
                                                              {"Cy", ""}}}}})}}},
        RecordCase{"tsv",
                   "t.tsv",
                   "",
                   "a\tb\n1\t2",
                   {{"kind", "table"},
                    {"tables", nlohmann::json::array({{{"rows", Rows{{"a", "b"}, {"1", "2"}}}}})}}},
        RecordCase{"csv_at_row_limit_is_whole",
                   "full.csv",
                   "",
                   csv_rows(kSheetRowLimit),
                   {{"kind", "table"},
                    {"truncated", false},
                    {"tables", nlohmann::json::array({{{"truncated", false}}})}}},
        RecordCase{"csv_past_row_limit",
                   "long.csv",
                   "",
                   csv_rows(kSheetRowLimit + 1),
                   {{"kind", "table"},
                    {"truncated", true},
                    {"tables", nlohmann::json::array({{{"truncated", true}}})}}},
        RecordCase{"xlsx_every_sheet_with_shared_strings",
                   "book.xlsx",
                   "",
                   xlsx_fixture(),
                   {{"kind", "table"},
                    {"truncated", false},
                    {"tables",
                     {{{"name", "Budget"},
                       {"rows", Rows{{"Item", "Cost"}, {"<b>", "", "12.5"}, {"TRUE", ""}}}},
                      {{"name", "Notes & more"}, {"rows", Rows{{"two\nlines"}}}}}}}},
        RecordCase{"broken_xlsx", "book.xlsx", "", "not a zip", {{"kind", "unsupported"}}},
        RecordCase{"png", "p.png", "", "\x89PNG", {{"kind", "image"}, {"mime", "image/png"}}},
        RecordCase{"jpeg", "p.JPEG", "", "\xFF\xD8", {{"kind", "image"}, {"mime", "image/jpeg"}}},
        RecordCase{"gif", "p.gif", "", "GIF89a", {{"kind", "image"}, {"mime", "image/gif"}}},
        RecordCase{"webp", "p.webp", "", "RIFF", {{"kind", "image"}, {"mime", "image/webp"}}},
        RecordCase{"svg", "p.svg", "", "<svg/>", {{"kind", "image"}, {"mime", "image/svg+xml"}}},
        RecordCase{"image_by_type_without_extension",
                   "camera",
                   "image/png",
                   "\x89PNG",
                   {{"kind", "image"}}},
        RecordCase{"pdf", "r.pdf", "", "%PDF-1.4", {{"kind", "pdf"}, {"mime", "application/pdf"}}},
        RecordCase{"unknown_binary",
                   "blob.bin",
                   "",
                   std::string("\0\1\2", 3),
                   {{"kind", "unsupported"}, {"mime", "application/octet-stream"}}},
        RecordCase{"dot_file_has_no_extension", ".md", "", "x", {{"kind", "unsupported"}}},
        RecordCase{"text_not_utf8", "latin.txt", "", "caf\xE9", {{"kind", "unsupported"}}},
        RecordCase{"text_past_limit",
                   "big.txt",
                   "",
                   kLongText,
                   {{"kind", "text"},
                    {"truncated", true},
                    {"content", std::string(kPreviewTextBytes, 'a')}}},
        RecordCase{"cut_inside_a_character",
                   "cut.txt",
                   "",
                   kCutInCharacter,
                   {{"truncated", true}, {"content", std::string(kPreviewTextBytes - 1, 'b')}}}),
    [](const auto& info) { return info.param.name; });

// A title stored with the document is passed through to the record unchanged.
TEST(PreviewRecordTitle, StoredTitleIsKept) {
    const StoredDocument document{"a.txt", "", "Quarterly notes", 1, std::string("x"), "/d"};
    EXPECT_EQ(preview_record(document)["title"], "Quarterly notes");
}

// Assistant files written by scripted answers, then read through the preview routes.
class PreviewRoutes : public ::testing::Test {
  protected:
    // Two users are created: "member", whose token is kept, and "other", who is used to check that
    // one user cannot reach another user's files.
    void SetUp() override {
        for (const auto* name : {"member", "other"}) {
            ASSERT_EQ(server.create_user({{"username", name}, {"password", kPassword}}).status,
                      201);
        }
        token = server.sign_in("member", kPassword);
    }

    // An empty `as` uses the member's token. Any other name signs that user in afresh for this one
    // request.
    Reply call(const std::string& method, const std::string& path, const std::string& as = "") {
        return server.send(method, path, "",
                           TestServer::bearer(as.empty() ? token : server.sign_in(as, kPassword)));
    }

    // Writes a file through a scripted tool call; `id` is the file's id as the tool reports it.
    void write_file(const std::string& id, const std::string& filename,
                    const std::string& content) {
        // A new conversation gets a script of raw server-sent events: a file_create tool call, its
        // end carrying `id` in the result files, and a message end. The script is accepted with
        // 204, and streaming one message plays it. The tests then reach the file as
        // preview/files/<id>.
        const auto conversation = server.send_json(
            "POST", "/api/v1/conversations", nlohmann::json::object(), TestServer::bearer(token));
        ASSERT_EQ(conversation.status, 201);
        const auto conversation_id = conversation.body["id"].get<std::string>();
        // Builds one event in raw stream form: an event line, a data line with the JSON, then a
        // blank line.
        const auto event = [](const std::string& type, const nlohmann::json& data) {
            return nlohmann::json{{"raw", "event: " + type + "\ndata: " + data.dump() + "\n\n"}};
        };
        const auto scripted = server.send_json(
            "POST", "/api/v1/_test/chat-script",
            {{"conversation_id", conversation_id},
             {"blocks",
              {event("tool_call_start",
                     {{"tool_call_id", "t1"},
                      {"name", "file_create"},
                      {"arguments", {{"filename", filename}, {"content", content}}}}),
               event("tool_call_end",
                     {{"tool_call_id", "t1"},
                      {"status", "done"},
                      {"result", {{"files", {{{"id", id}, {"filename", filename}}}}}}}),
               event("message_end", nlohmann::json::object())}}});
        ASSERT_EQ(scripted.status, 204) << scripted.text;
        stream_chat(server.port(), token,
                    {{"conversation_id", conversation_id}, {"content", "go"}});
    }

    static constexpr const char* kPassword = "member password 1";
    TestServer server;
    std::string token;
};

// The page carries a script, so the tests can see that HTML content comes back byte for byte.
constexpr const char* kPage = "<!doctype html><p>page</p><script>parent.x=1</script>";

struct AddressCase {
    std::string name;
    std::string id;
    std::string encoded;
};

void PrintTo(const AddressCase& row, std::ostream* out) {
    *out << row.name;
}

class PreviewAddresses : public PreviewRoutes, public ::testing::WithParamInterface<AddressCase> {};

// The decoy is written second, so a route that misreads the encoded id would find the decoy or
// nothing. Both the JSON preview and the raw route must return the page.
TEST_P(PreviewAddresses, EncodedIdsReachTheirDocumentInEveryRequest) {
    const auto& row = GetParam();
    write_file(row.id, "page.html", kPage);
    write_file("decoy", "decoy.html", "<p>decoy</p>");
    const std::string base = "/api/v1/preview/files/" + row.encoded;

    const auto preview = call("GET", base);
    ASSERT_EQ(preview.status, 200) << preview.text;
    EXPECT_EQ(preview.body["kind"], "html");
    EXPECT_EQ(preview.body["content"], kPage);
    EXPECT_EQ(call("GET", base + "/raw").text, kPage);
}

// "%2F" must decode inside one segment, so "a%2Fraw" is the id "a/raw" and not the raw action of
// file "a". "%25" is a literal percent sign, and the Cyrillic id arrives as percent-encoded UTF-8
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Ids, PreviewAddresses,
    ::testing::Values(AddressCase{"plain", "f1", "f1"},
                      AddressCase{"slash", "reports/q1", "reports%2Fq1"},
                      AddressCase{"spaces", "my file 1", "my%20file%201"},
                      AddressCase{"slash_then_action_name", "a/raw", "a%2Fraw"},
                      AddressCase{"percent_sign", "100%", "100%25"},
                      AddressCase{"cyrillic", "отчёт", "%D0%BE%D1%82%D1%87%D1%91%D1%82"}),
    [](const auto& info) { return info.param.name; });

// The raw route returns the stored bytes, including a quoted newline, with the CSV type, nosniff
// and a sandbox policy. The record's download_url points at the files route and returns the same
// bytes.
TEST_F(PreviewRoutes, RawBytesAreTheStoredFileAndNeverRunInTheApiOrigin) {
    const std::string csv = "a,b\n\"x\ny\",2\n";
    write_file("f1", "table.csv", csv);
    const auto raw = call("GET", "/api/v1/preview/files/f1/raw");
    ASSERT_EQ(raw.status, 200);
    EXPECT_EQ(raw.text, csv);
    EXPECT_EQ(raw.header("Content-Type"), "text/csv");
    EXPECT_EQ(raw.header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(raw.header("Content-Security-Policy"), "sandbox");
    const auto preview = call("GET", "/api/v1/preview/files/f1");
    EXPECT_EQ(preview.body["download_url"], "/api/v1/files/f1/download");
    EXPECT_EQ(call("GET", preview.body["download_url"].get<std::string>()).text, csv);
}

struct MissingCase {
    std::string name;
    std::string method;
    std::string path;
    std::string caller;  // "" the owner
};

void PrintTo(const MissingCase& row, std::ostream* out) {
    *out << row.name;
}

class MissingDocuments : public PreviewRoutes, public ::testing::WithParamInterface<MissingCase> {};

// Every case gets the same 404 and the same detail, so another user's file cannot be told apart
// from one that does not exist.
TEST_P(MissingDocuments, AnswerNotFound) {
    const auto& row = GetParam();
    write_file("f1", "notes.md", "# notes");
    const auto reply = call(row.method, row.path, row.caller);
    EXPECT_EQ(reply.status, 404) << reply.text;
    EXPECT_EQ(reply.body["detail"], "Document not found");
}

// Only "files" is a source here. An action other than raw, an extra segment after raw, and an
// encoded slash between source and id all miss.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingDocuments,
    ::testing::Values(
        MissingCase{"another_users_preview", "GET", "/api/v1/preview/files/f1", "other"},
        MissingCase{"another_users_raw", "GET", "/api/v1/preview/files/f1/raw", "other"},
        MissingCase{"unknown_id", "GET", "/api/v1/preview/files/f2", ""},
        MissingCase{"unknown_source", "GET", "/api/v1/preview/folders/f1", ""},
        MissingCase{"documents_have_no_store", "GET", "/api/v1/preview/documents/f1", ""},
        MissingCase{"project_files_have_no_store", "GET", "/api/v1/preview/project-files/f1", ""},
        MissingCase{"unknown_action", "GET", "/api/v1/preview/files/f1/edit", ""},
        MissingCase{"extra_segment", "GET", "/api/v1/preview/files/f1/raw/x", ""},
        MissingCase{"encoded_slash_is_not_a_segment", "GET", "/api/v1/preview/files%2Ff1", ""}),
    [](const auto& info) { return info.param.name; });

// A preflight from Origin null is refused with 403 and no allow header. Even after "null" is added
// to the allowed origins through settings, a plain GET still gets no Access-Control-Allow-Origin.
TEST_F(PreviewRoutes, OriginNullIsNeverAllowed) {
    const auto preflight =
        server.send("OPTIONS", "/api/v1/preview/files/f1", "",
                    {{"Origin", "null"}, {"Access-Control-Request-Method", "GET"}});
    EXPECT_EQ(preflight.status, 403);
    EXPECT_EQ(preflight.header("Access-Control-Allow-Origin"), "");
    const auto settings =
        server.send_json("PATCH", "/api/v1/_test/settings", {{"cors_allowed_origins", {"null"}}});
    ASSERT_LT(settings.status, 300) << settings.text;
    const auto simple = server.send("GET", "/api/v1/preview/files/f1", "",
                                    {{"Origin", "null"}, {"Authorization", "Bearer " + token}});
    EXPECT_EQ(simple.header("Access-Control-Allow-Origin"), "");
}

}  // namespace
}  // namespace veyrak::standin::testing
