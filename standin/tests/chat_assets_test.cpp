// A conversation's chat data over real HTTP: the list, who may read it, and the archive read back
// with the ZIP library; and the entry names, which must stay bare and unique whatever a tool named
// its files.
#include <gtest/gtest.h>
#include <zip.h>

#include <map>

#include "artifact_fixture.hpp"
#include "chat/chat_data_archive.hpp"

namespace veyrak::standin::testing {
namespace {

nlohmann::json raw(const std::string& type, const nlohmann::json& data) {
    return {{"raw", "event: " + type + "\ndata: " + data.dump() + "\n\n"}};
}

// Entry name → content, read with the library from the archive's bytes.
std::map<std::string, std::string> read_zip(const std::string& bytes) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    EXPECT_NE(source, nullptr);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    EXPECT_NE(archive, nullptr) << zip_error_strerror(&error);
    std::map<std::string, std::string> entries;
    if (!archive) {
        zip_source_free(source);
        return entries;
    }
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        zip_stat_t stat;
        zip_stat_index(archive, static_cast<zip_uint64_t>(index), 0, &stat);
        std::string content(static_cast<size_t>(stat.size), '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(index), 0);
        EXPECT_EQ(zip_fread(file, content.data(), content.size()),
                  static_cast<zip_int64_t>(stat.size));
        zip_fclose(file);
        EXPECT_FALSE(entries.contains(stat.name)) << "twice: " << stat.name;
        entries[stat.name] = content;
    }
    zip_close(archive);
    return entries;
}

class ChatAssets : public ::testing::Test {
  protected:
    // Files a tool wrote under awkward names, added to the demo model's conversation with its page.
    static void SetUpTestSuite() {
        world = std::make_unique<ArtifactWorld>();
        const auto id = world->conversation_id;
        nlohmann::json files = nlohmann::json::array();
        nlohmann::json blocks = nlohmann::json::array();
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
        blocks.push_back(raw("message_end", nlohmann::json::object()));
        EXPECT_EQ(world->server
                      .send_json("POST", "/api/v1/_test/chat-script",
                                 {{"conversation_id", id}, {"blocks", blocks}})
                      .status,
                  204);
        EXPECT_TRUE(stream_chat(world->server.port(), world->owner,
                                {{"conversation_id", id}, {"content", "write the files"}})
                        .ended);
    }
    static void TearDownTestSuite() { world.reset(); }

    std::string assets_path() const {
        return "/api/v1/chats/" + world->conversation_id + "/assets";
    }

    static inline const std::vector<std::pair<std::string, std::string>> kToolFiles = {
        {"f1", "report.csv"}, {"f2", "../../etc/passwd"},
        {"f3", "REPORT.CSV"}, {"f4", "C:\\Users\\x\\report.csv"},
        {"f5", ".."},
    };
    static inline std::unique_ptr<ArtifactWorld> world;
};

TEST_F(ChatAssets, ListsFilesAndArtifactsOfTheConversation) {
    const auto reply = world->as(world->owner, "GET", assets_path());
    ASSERT_EQ(reply.status, 200) << reply.text;
    const auto& items = reply.body["items"];
    ASSERT_EQ(items.size(), kToolFiles.size() + 1) << reply.text;
    EXPECT_TRUE(json_contains(items[0], {{"id", "f1"},
                                         {"kind", "file"},
                                         {"title", "report.csv"},
                                         {"filename", "report.csv"},
                                         {"mime", "text/csv"},
                                         {"size_bytes", 13},
                                         {"view", {{"source", "files"}, {"id", "f1"}}},
                                         {"download_url", "/api/v1/files/f1/download"}}))
        << items[0].dump();
    EXPECT_EQ(items[1]["mime"], "application/octet-stream");
    const auto id = world->artifact.value("artifact_id", std::string());
    const auto& artifact = items[kToolFiles.size()];
    EXPECT_TRUE(
        json_contains(artifact, {{"id", id},
                                 {"kind", "artifact"},
                                 {"title", "Overview page"},
                                 {"filename", "Overview page.html"},
                                 {"mime", "text/html; charset=utf-8"},
                                 {"view", {{"source", "artifacts"}, {"id", id}}},
                                 {"download_url", "/api/v1/artifacts/" + id + "/download"}}))
        << artifact.dump();
    // Each asset names the answer that brought it in, which the conversation holds.
    const auto messages =
        world->as(world->owner, "GET", "/api/v1/conversations/" + world->conversation_id)
            .body["messages"];
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(artifact["message_id"], messages[1]["id"]);
    EXPECT_EQ(items[0]["message_id"], messages[3]["id"]);
    EXPECT_TRUE(artifact["created_at"].is_string());
}

TEST_F(ChatAssets, OnlyTheOwnerReadsTheChatData) {
    for (const auto& suffix : {"", "/archive"}) {
        for (const auto& [token, status] :
             {std::pair{world->other, 404}, std::pair{std::string(), 401}}) {
            const auto reply = world->as(token, "GET", assets_path() + suffix);
            EXPECT_EQ(reply.status, status) << suffix << " " << reply.text;
        }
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
    const auto entries = read_zip(reply.text);
    const std::map<std::string, std::string> expected_text = {
        {"report.csv", "content of f1"},     {"passwd", "content of f2"},
        {"REPORT (2).CSV", "content of f3"}, {"report (3).csv", "content of f4"},
        {"file", "content of f5"},
    };
    ASSERT_EQ(entries.size(), expected_text.size() + 1);
    for (const auto& [name, content] : expected_text) {
        ASSERT_TRUE(entries.contains(name)) << name;
        EXPECT_EQ(entries.at(name), content) << name;
    }
    const auto page = world->as(world->owner, "GET", world->artifact_path() + "/download").text;
    ASSERT_TRUE(entries.contains("Overview page.html"));
    EXPECT_EQ(entries.at("Overview page.html"), page);
}

TEST_F(ChatAssets, AConversationWithoutChatDataGivesAnEmptyArchive) {
    const auto empty =
        world->as(world->owner, "POST", "/api/v1/conversations", nlohmann::json::object())
            .body.value("id", "");
    const auto list = world->as(world->owner, "GET", "/api/v1/chats/" + empty + "/assets");
    EXPECT_EQ(list.body, (nlohmann::json{{"items", nlohmann::json::array()}}));
    const auto archive =
        world->as(world->owner, "GET", "/api/v1/chats/" + empty + "/assets/archive");
    EXPECT_EQ(archive.status, 200);
    EXPECT_TRUE(read_zip(archive.text).empty());
}

struct EntryNameCase {
    std::string name;
    std::vector<std::string> filenames;
    std::vector<std::string> expected;
};

void PrintTo(const EntryNameCase& row, std::ostream* out) {
    *out << row.name;
}

class EntryNames : public ::testing::TestWithParam<EntryNameCase> {};

TEST_P(EntryNames, AreBareAndUnique) {
    EXPECT_EQ(unique_entry_names(GetParam().filenames), GetParam().expected);
}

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
