// A conversation's chat data over real HTTP: the list, who may read it, and the archive read back
// with the ZIP library; and the entry names, which must stay bare and unique whatever a user or a
// tool named the files.
#include <gtest/gtest.h>

#include <map>

#include "artifact_fixture.hpp"
#include "chat/chat_data_archive.hpp"
#include "multipart_form.hpp"
#include "zip_entries.hpp"

namespace veyrak::standin::testing {
namespace {

// One script step: the exact event-stream text (an event line, a data line, a blank line) that the
// chat-script endpoint plays back as the answer.
nlohmann::json raw(const std::string& type, const nlohmann::json& data) {
    return {{"raw", "event: " + type + "\ndata: " + data.dump() + "\n\n"}};
}

// One world shared by every test in the suite and built once. Tests read the owner's conversation
// and must not change it; the empty-archive test only adds a separate conversation.
class ChatAssets : public ::testing::Test {
  protected:
    // Files the owner attached and a tool wrote under awkward names, added to the demo model's
    // conversation with its page; beside them, a file uploaded but never sent and another user's.
    static void SetUpTestSuite() {
        // ArtifactWorld supplies the owner, a second user, and a conversation that already holds a
        // page exchange and its artifact.
        world = std::make_unique<ArtifactWorld>();
        const auto id = world->conversation_id;
        // Attachment ids are kept in kAttachedFiles order, which the list test expects.
        for (const auto& file : kAttachedFiles)
            attachment_ids.push_back(upload(world->owner, file));
        // Uploaded but never sent with a message, so it must not appear among the chat's assets.
        upload(world->owner, {"file", "unsent.txt", "text/plain", "never sent"});
        const auto others = upload(world->other, {"file", "theirs.txt", "text/plain", "not yours"});
        // Sending another user's attachment is refused with 404. The list test's count of four
        // messages shows this refused turn stores nothing.
        EXPECT_EQ(
            world
                ->as(world->owner, "POST", "/api/v1/chat",
                     {{"conversation_id", id}, {"content", "x"}, {"attachment_ids", {others}}})
                .status,
            404);
        nlohmann::json files = nlohmann::json::array();
        nlohmann::json blocks = nlohmann::json::array();
        // Each tool file becomes a start/end pair. The start carries "content of <id>" as the
        // file's content, and the end's result names the file by id with its awkward filename.
        for (const auto& [file_id, filename] : kToolFiles) {
            blocks.push_back(
                raw("tool_call_start", {{"tool_call_id", file_id},
                                        {"name", "file_create"},
                                        {"arguments", {{"content", "content of " + file_id}}}}));
            blocks.push_back(
                raw("tool_call_end",
                    {{"tool_call_id", file_id},
                     {"status", "done"},
                     {"result", {{"files", {{{"id", file_id}, {"filename", filename}}}}}}}));
        }
        // message_end closes the scripted answer after all the tool calls.
        blocks.push_back(raw("message_end", nlohmann::json::object()));
        // The script must be stored before the chat that plays it, and it applies to this
        // conversation only.
        EXPECT_EQ(world->server
                      .send_json("POST", "/api/v1/_test/chat-script",
                                 {{"conversation_id", id}, {"blocks", blocks}})
                      .status,
                  204);
        // This chat sends the two attachments and plays the script. ended confirms the whole body
        // arrived before the tests read the stored data.
        EXPECT_TRUE(stream_chat(world->server.port(), world->owner,
                                {{"conversation_id", id},
                                 {"content", "write the files"},
                                 {"attachment_ids", attachment_ids}})
                        .ended);
    }
    // Drops the shared world, and with it its server, once the suite is done.
    static void TearDownTestSuite() { world.reset(); }

    std::string assets_path() const {
        return "/api/v1/chats/" + world->conversation_id + "/assets";
    }

    // Names chosen to test unique naming. report.csv repeats an attachment's name, and REPORT.CSV
    // differs from it only in case. f2 and f4 carry folder paths, and ".." has no usable name at
    // all.
    static inline const std::vector<std::pair<std::string, std::string>> kToolFiles = {
        {"f1", "report.csv"}, {"f2", "../../etc/passwd"},
        {"f3", "REPORT.CSV"}, {"f4", "C:\\Users\\x\\report.csv"},
        {"f5", ".."},
    };
    // Uploads one file as the token's user. It checks 201 without stopping and returns "" when the
    // answer has no id.
    static std::string upload(const std::string& token, const FormPart& file) {
        const auto reply = world->server.send("POST", "/api/v1/attachments", multipart({file}),
                                              form_headers(TestServer::bearer(token)));
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    // The image content is built with an explicit length of 10, because the C-string constructor
    // would stop at the first NUL and drop the trailing zero bytes.
    static inline const std::vector<FormPart> kAttachedFiles = {
        {"file", "report.csv", "text/csv", "uploaded,report\n"},
        {"file", "photo.png", "image/png", std::string("\x89PNG\r\n\x1a\n\0\0", 10)},
    };
    // Static so SetUpTestSuite can fill it once for all tests; inline lets the class define it
    // without a separate definition.
    static inline std::unique_ptr<ArtifactWorld> world;
    static inline std::vector<std::string> attachment_ids;
};

// One expected list row. download_path leaves out "/api/v1", which the check adds in front.
struct ExpectedAsset {
    std::string id;
    std::string kind;
    std::string filename;
    std::string mime;
    std::string source;
    std::string download_path;
    // An index into the messages read back at the start of the test; the row is checked against
    // that message's id.
    size_t message;  // its index in the conversation
};

TEST_F(ChatAssets, ListsAttachmentsThenFilesThenArtifacts) {
    const auto messages =
        world->as(world->owner, "GET", "/api/v1/conversations/" + world->conversation_id)
            .body["messages"];
    // The page's question and answer, then the turn that carried the attachments; the refused
    // turn with another user's file left nothing behind.
    ASSERT_EQ(messages.size(), 4u);
    // The artifact's id comes from the world, since the page's answer created it.
    const auto artifact_id = world->artifact.value("artifact_id", std::string());
    const auto& attached = attachment_ids;
    // Items are grouped by kind: attachments, then files, then artifacts. The kind order wins over
    // message order, so the artifact from message 1 comes last. Filenames are listed as given. The
    // MIME type follows the last extension in any case, so REPORT.CSV and the Windows path give
    // text/csv. passwd and ".." have none and give application/octet-stream.
    const std::vector<ExpectedAsset> expected = {
        {attached[0], "attachment", "report.csv", "text/csv", "attachments",
         "/attachments/" + attached[0] + "/download", 2},
        {attached[1], "attachment", "photo.png", "image/png", "attachments",
         "/attachments/" + attached[1] + "/download", 2},
        {"f1", "file", "report.csv", "text/csv", "files", "/files/f1/download", 3},
        {"f2", "file", "../../etc/passwd", "application/octet-stream", "files",
         "/files/f2/download", 3},
        {"f3", "file", "REPORT.CSV", "text/csv", "files", "/files/f3/download", 3},
        {"f4", "file", "C:\\Users\\x\\report.csv", "text/csv", "files", "/files/f4/download", 3},
        {"f5", "file", "..", "application/octet-stream", "files", "/files/f5/download", 3},
        {artifact_id, "artifact", "Overview page.html", "text/html; charset=utf-8", "artifacts",
         "/artifacts/" + artifact_id + "/download", 1},
    };
    const auto reply = world->as(world->owner, "GET", assets_path());
    ASSERT_EQ(reply.status, 200) << reply.text;
    const auto& items = reply.body["items"];
    // ASSERT, because the loop below indexes items by the expected positions.
    ASSERT_EQ(items.size(), expected.size()) << reply.text;
    for (size_t index = 0; index < expected.size(); ++index) {
        const auto& row = expected[index];
        const auto& item = items[index];
        // json_contains checks only the listed fields. view pairs the item's source with its own
        // id, and message_id must match the stored message at the row's index.
        EXPECT_TRUE(json_contains(item, {{"id", row.id},
                                         {"kind", row.kind},
                                         {"filename", row.filename},
                                         {"mime", row.mime},
                                         {"view", {{"source", row.source}, {"id", row.id}}},
                                         {"download_url", "/api/v1" + row.download_path},
                                         {"message_id", messages[row.message]["id"]}}))
            << index << ": " << item.dump();
        EXPECT_TRUE(item["created_at"].is_string()) << index;
        // What the list says is what its link downloads.
        const auto download =
            world->as(world->owner, "GET", item["download_url"].get<std::string>());
        EXPECT_EQ(download.status, 200) << index;
        // size_bytes must equal the length actually downloaded from download_url.
        EXPECT_EQ(item["size_bytes"], download.text.size()) << index;
    }
    // An attachment's title is its filename, while the artifact's title drops the .html that its
    // filename adds.
    EXPECT_EQ(items[0]["title"], "report.csv");
    EXPECT_EQ(items[7]["title"], "Overview page");
}

TEST_F(ChatAssets, OnlyTheOwnerReadsTheChatData) {
    // Both the list and the archive are checked. Another user gets 404 rather than 403, so they
    // learn nothing about the chat, and a call without a token gets 401.
    for (const auto& suffix : {"", "/archive"}) {
        for (const auto& [token, status] :
             {std::pair{world->other, 404}, std::pair{std::string(), 401}}) {
            const auto reply = world->as(token, "GET", assets_path() + suffix);
            EXPECT_EQ(reply.status, status) << suffix << " " << reply.text;
        }
        // For the owner too, an id that matches no conversation is 404.
        EXPECT_EQ(
            world->as(world->owner, "GET", "/api/v1/chats/unknown/assets" + std::string(suffix))
                .status,
            404);
    }
}

TEST_F(ChatAssets, TheArchiveHoldsEveryAssetUnderABareUniqueName) {
    const auto reply = world->as(world->owner, "GET", assets_path() + "/archive");
    ASSERT_EQ(reply.status, 200) << reply.text;
    EXPECT_EQ(reply.header("Content-Type"), "application/zip");
    EXPECT_EQ(reply.header("Content-Disposition"), "attachment; filename=\"chat-data.zip\"");
    // read_zip gives each entry's name with its content.
    const auto entries = read_zip(reply.text);
    // Names are given in list order and the first holder keeps the bare name. f1's report.csv is
    // taken, so it becomes report (2).csv. f3 matches without case and becomes REPORT (3).CSV,
    // keeping its own case. f4, reduced to report.csv, becomes report (4).csv. Folder parts are
    // dropped, and ".." becomes file.
    const std::map<std::string, std::string> expected_text = {
        {"report.csv", kAttachedFiles[0].content},
        {"photo.png", kAttachedFiles[1].content},
        {"report (2).csv", "content of f1"},
        {"passwd", "content of f2"},
        {"REPORT (3).CSV", "content of f3"},
        {"report (4).csv", "content of f4"},
        {"file", "content of f5"},
    };
    // The one extra entry is the artifact page. Its content is fetched by download below rather
    // than listed here.
    ASSERT_EQ(entries.size(), expected_text.size() + 1);
    for (const auto& [name, content] : expected_text) {
        ASSERT_TRUE(entries.contains(name)) << name;
        EXPECT_EQ(entries.at(name), content) << name;
    }
    const auto page = world->as(world->owner, "GET", world->artifact_path() + "/download").text;
    ASSERT_TRUE(entries.contains("Overview page.html"));
    // The page in the archive matches its download byte for byte.
    EXPECT_EQ(entries.at("Overview page.html"), page);
}

TEST_F(ChatAssets, AConversationWithoutChatDataGivesAnEmptyArchive) {
    // A fresh conversation of the owner, with no messages and so no assets.
    const auto empty =
        world->as(world->owner, "POST", "/api/v1/conversations", nlohmann::json::object())
            .body.value("id", "");
    const auto list = world->as(world->owner, "GET", "/api/v1/chats/" + empty + "/assets");
    // Exactly an empty items list, with no other fields.
    EXPECT_EQ(list.body, (nlohmann::json{{"items", nlohmann::json::array()}}));
    const auto archive =
        world->as(world->owner, "GET", "/api/v1/chats/" + empty + "/assets/archive");
    EXPECT_EQ(archive.status, 200);
    // Even with nothing to hold, the archive is a 200 and a valid ZIP with no entries.
    EXPECT_TRUE(read_zip(archive.text).empty());
}

struct EntryNameCase {
    std::string name;
    std::vector<std::string> filenames;
    std::vector<std::string> expected;
};

// Lets googletest print a row by its name in failure messages instead of dumping its fields.
void PrintTo(const EntryNameCase& row, std::ostream* out) {
    *out << row.name;
}

class EntryNames : public ::testing::TestWithParam<EntryNameCase> {};

TEST_P(EntryNames, AreBareAndUnique) {
    EXPECT_EQ(unique_entry_names(GetParam().filenames), GetParam().expected);
}

// Folder parts are cut at either slash. Leading dots and trailing dots or blanks are trimmed, and
// a name left empty becomes "file". Each of : * ? " < > | becomes "-" and control characters are
// removed, so "a:b*c?\"<d>|.txt" gives "a-b-c---d--.txt". Twins are matched without case and
// numbered before the extension in their own case. A number already used is skipped: with "x
// (2).txt" taken, the second x.txt gets (3). Names that become equal only after cleaning are
// numbered too.
INSTANTIATE_TEST_SUITE_P(
    Rows, EntryNames,
    ::testing::Values(
        EntryNameCase{"plain", {"a.txt", "b.csv"}, {"a.txt", "b.csv"}},
        EntryNameCase{"parent_folders", {"../../etc/passwd"}, {"passwd"}},
        EntryNameCase{"windows_path", {"C:\\Windows\\win.ini"}, {"win.ini"}},
        EntryNameCase{"absolute_path", {"/tmp/x.sh"}, {"x.sh"}},
        EntryNameCase{"only_dots", {"..", ".", "..."}, {"file", "file (2)", "file (3)"}},
        EntryNameCase{"empty_and_blank", {"", "   "}, {"file", "file (2)"}},
        EntryNameCase{"ends_in_a_separator", {"folder/"}, {"file"}},
        EntryNameCase{"leading_dot", {".bashrc"}, {"bashrc"}},
        EntryNameCase{"trailing_dots_and_blanks", {"notes. . "}, {"notes"}},
        EntryNameCase{"reserved_characters", {"a:b*c?\"<d>|.txt"}, {"a-b-c---d--.txt"}},
        EntryNameCase{"control_characters", {"a\tb\r\nc.txt"}, {"abc.txt"}},
        EntryNameCase{"unicode_kept", {"отчёт ծ.csv"}, {"отчёт ծ.csv"}},
        EntryNameCase{
            "twins_of_any_case", {"a.txt", "A.TXT", "a.txt"}, {"a.txt", "A (2).TXT", "a (3).txt"}},
        EntryNameCase{"twin_without_extension", {"README", "README"}, {"README", "README (2)"}},
        EntryNameCase{"a_number_already_taken",
                      {"x (2).txt", "x.txt", "x.txt"},
                      {"x (2).txt", "x.txt", "x (3).txt"}},
        EntryNameCase{"twins_after_cleaning", {"a/b.txt", "c\\b.txt"}, {"b.txt", "b (2).txt"}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace veyrak::standin::testing
