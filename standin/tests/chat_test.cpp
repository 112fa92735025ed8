// Conversations and the chat stream over real HTTP: the request table, the demo model's stream,
// regenerate and edit, cut streams, scripted answers, keep-alive comments, compaction, and how the
// server behaves with many streams open.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "chat_stream_client.hpp"
#include "knowledge_seed.hpp"

namespace veyrak::standin::testing {
namespace {

using namespace std::chrono_literals;

// Password of the member that SetUp creates for each test.
constexpr const char* kPassword = "member password 1";

// Each test gets its own server. SetUp creates the member and signs in, so token and call act as
// that member. The admin account comes with the server and signs in with kAdminPassword.
class ChatTest : public ::testing::Test {
  protected:
    // The options let subclasses such as KeepAliveTest start the server with shorter timings.
    explicit ChatTest(TestServer::Options options = {}) : server(options) {}

    void SetUp() override {
        ASSERT_EQ(server.create_user({{"username", "member"}, {"password", kPassword}}).status,
                  201);
        token = server.sign_in("member", kPassword);
    }

    // The default {} is a null JSON value. A null body sends no body at all, which GET and DELETE
    // need, while any other value is sent as JSON.
    Reply call(const std::string& method, const std::string& path,
               const nlohmann::json& body = {}) {
        return body.is_null() ? server.send(method, path, "", TestServer::bearer(token))
                              : server.send_json(method, path, body, TestServer::bearer(token));
    }

    // Returns "" when creation fails, after a non-fatal check of 201.
    std::string new_conversation(const nlohmann::json& fields = nlohmann::json::object()) {
        const auto reply = call("POST", "/api/v1/conversations", fields);
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    // The next chat in this conversation plays these blocks instead of the demo model. ASSERT
    // inside a void helper only returns from the helper, so the calling test goes on.
    void script(const std::string& conversation_id, const nlohmann::json& blocks) {
        const auto reply =
            server.send_json("POST", "/api/v1/_test/chat-script",
                             {{"conversation_id", conversation_id}, {"blocks", blocks}});
        ASSERT_EQ(reply.status, 204) << reply.text;
    }

    ChatStream chat(const nlohmann::json& body,
                    const std::function<bool(const std::string&)>& keep_reading = nullptr) {
        return stream_chat(server.port(), token, body, keep_reading);
    }

    // Null when the answer has no messages, as for an unknown conversation.
    nlohmann::json messages(const std::string& conversation_id) {
        return call("GET", "/api/v1/conversations/" + conversation_id)
            .body.value("messages", nlohmann::json());
    }

    // Polls every 5 ms until the server reports no open streams, and gives up once the limit has
    // passed.
    bool streams_close_within(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (server.open_streams() > 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    TestServer server;
    std::string token;
};

// A scripted step holding the exact text of one event: an event line, a JSON data line, then the
// blank line that ends the event.
nlohmann::json raw(const std::string& type, const nlohmann::json& data) {
    return {{"raw", "event: " + type + "\ndata: " + data.dump() + "\n\n"}};
}

// A minimal scripted answer. The server replaces "{{message_id}}" with the id of the message it
// stores, as the exact-blocks test checks.
nlohmann::json quick_answer(const std::string& text) {
    return nlohmann::json::array({raw("message_start", {{"message_id", "{{message_id}}"}}),
                                  raw("text_delta", {{"delta", text}}),
                                  raw("message_end", nlohmann::json::object())});
}

// Paths and bodies may name "{mine}" (a conversation of the caller) and "{theirs}" (one of
// another user); the answer must have the status and contain the fields.
struct RequestCase {
    std::string name;
    std::string method;
    std::string path;
    std::string body;
    // Compared exactly with the reply's status.
    int status;
    // Checked with json_contains, so json::object() checks the status alone.
    nlohmann::json expected;
};

void PrintTo(const RequestCase& row, std::ostream* out) {
    *out << row.name;
}

class ChatRequests : public ChatTest, public ::testing::WithParamInterface<RequestCase> {};

// Replaces every occurrence of {mine}, then every occurrence of {theirs}. Each search starts again
// from the beginning of the text.
std::string substituted(std::string text, const std::string& mine, const std::string& theirs) {
    for (const auto& [name, value] : {std::pair{"{mine}", mine}, std::pair{"{theirs}", theirs}}) {
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name))
            text.replace(at, std::string(name).size(), value);
    }
    return text;
}

// Each row gets a fresh pair of conversations: its own, titled "Mine", and one the admin creates
// for the "{theirs}" placeholder.
TEST_P(ChatRequests, AnswerWithTheirStatus) {
    const auto& row = GetParam();
    const auto mine = new_conversation({{"title", "Mine"}});
    const auto admin_token = server.sign_in("admin", kAdminPassword);
    const auto theirs = server
                            .send_json("POST", "/api/v1/conversations", nlohmann::json::object(),
                                       TestServer::bearer(admin_token))
                            .body.value("id", "");
    const auto reply = server.send(row.method, substituted(row.path, mine, theirs),
                                   substituted(row.body, mine, theirs), TestServer::bearer(token));
    EXPECT_EQ(reply.status, row.status) << reply.text;
    EXPECT_TRUE(json_contains(reply.body, row.expected)) << reply.text;
}

// Another user's conversation is 404 for every verb, so no one can probe which ids exist. An
// encoded "../" stays part of one id instead of reaching another route. Malformed JSON is 400,
// while well-formed JSON with wrong types is 422. A 201-character title is too long. Regenerate on
// an empty conversation is 400. Script steps must hold exactly one known key, and pauses must be
// non-negative.
INSTANTIATE_TEST_SUITE_P(
    Table, ChatRequests,
    ::testing::Values(
        RequestCase{"models_list_the_demo_model",
                    "GET",
                    "/api/v1/models",
                    "",
                    200,
                    {{"items", {{{"id", "veyrak-demo"}, {"healthy", true}}}}}},
        RequestCase{
            "detail_of_mine",
            "GET",
            "/api/v1/conversations/{mine}",
            "",
            200,
            {{"title", "Mine"}, {"messages", nlohmann::json::array()}, {"summary", nullptr}}},
        RequestCase{"detail_of_theirs_is_not_found",
                    "GET",
                    "/api/v1/conversations/{theirs}",
                    "",
                    404,
                    {{"detail", "Conversation not found"}}},
        RequestCase{"rename_of_theirs_is_not_found", "PATCH", "/api/v1/conversations/{theirs}",
                    R"({"title":"x"})", 404, nlohmann::json::object()},
        RequestCase{"delete_of_theirs_is_not_found", "DELETE", "/api/v1/conversations/{theirs}", "",
                    404, nlohmann::json::object()},
        RequestCase{"context_of_theirs_is_not_found", "GET",
                    "/api/v1/conversations/{theirs}/context", "", 404, nlohmann::json::object()},
        RequestCase{"compact_of_theirs_is_not_found", "POST",
                    "/api/v1/conversations/{theirs}/compact", "", 404, nlohmann::json::object()},
        RequestCase{"chat_into_theirs_is_not_found", "POST", "/api/v1/chat",
                    R"({"conversation_id":"{theirs}","content":"hi"})", 404,
                    nlohmann::json::object()},
        RequestCase{"encoded_dot_segments_stay_one_id", "GET", "/api/v1/conversations/..%2Fmodels",
                    "", 404, nlohmann::json::object()},
        RequestCase{"quote_in_id_is_just_an_id", "GET", "/api/v1/conversations/x'%20OR%20'1'='1",
                    "", 404, nlohmann::json::object()},
        RequestCase{"rename_without_text_title",
                    "PATCH",
                    "/api/v1/conversations/{mine}",
                    R"({"title":5})",
                    422,
                    {{"detail", {{{"loc", {"body", "title"}}}}}}},
        RequestCase{"rename_too_long", "PATCH", "/api/v1/conversations/{mine}",
                    R"({"title":")" + std::string(201, 'a') + R"("})", 422,
                    nlohmann::json::object()},
        RequestCase{"create_with_numeric_skill", "POST", "/api/v1/conversations",
                    R"({"skill_id":12})", 422, nlohmann::json::object()},
        RequestCase{"create_from_malformed_json", "POST", "/api/v1/conversations", "{", 400,
                    nlohmann::json::object()},
        RequestCase{"chat_without_content", "POST", "/api/v1/chat",
                    R"({"conversation_id":"{mine}"})", 422, nlohmann::json::object()},
        RequestCase{"chat_regenerate_and_edit_at_once", "POST", "/api/v1/chat",
                    R"({"conversation_id":"{mine}","regenerate":true,"edit_message_id":"m"})", 422,
                    nlohmann::json::object()},
        RequestCase{"regenerate_with_nothing_to_answer", "POST", "/api/v1/chat",
                    R"({"conversation_id":"{mine}","regenerate":true})", 400,
                    nlohmann::json::object()},
        RequestCase{"edit_of_unknown_message",
                    "POST",
                    "/api/v1/chat",
                    R"({"conversation_id":"{mine}","content":"x","edit_message_id":"nope"})",
                    404,
                    {{"detail", "Message not found"}}},
        RequestCase{"script_with_unknown_step", "POST", "/api/v1/_test/chat-script",
                    R"({"blocks":[{"sleep":5}]})", 422, nlohmann::json::object()},
        RequestCase{"script_with_two_keys_in_a_step", "POST", "/api/v1/_test/chat-script",
                    R"({"blocks":[{"raw":"x","pause_ms":5}]})", 422, nlohmann::json::object()},
        RequestCase{"script_with_negative_pause", "POST", "/api/v1/_test/chat-script",
                    R"({"blocks":[{"pause_ms":-1}]})", 422, nlohmann::json::object()}),
    [](const auto& info) { return info.param.name; });

TEST_F(ChatTest, ConversationsListNewestFirstAndGoWhenDeleted) {
    EXPECT_EQ(call("GET", "/api/v1/conversations").status, 200);
    const auto first = new_conversation({{"title", "First"}});
    // Moving the clock on gives the two conversations different times, so the newest-first order
    // is decided.
    server.advance_clock(1000);
    const auto second =
        new_conversation({{"skill_id", "skill-translator"}, {"model", "veyrak-demo"}});
    auto list = call("GET", "/api/v1/conversations").body["items"];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], second);
    // A conversation created without a title lists "".
    EXPECT_EQ(list[0]["title"], "");
    EXPECT_EQ(call("GET", "/api/v1/conversations/" + second).body["skill_id"], "skill-translator");

    server.advance_clock(1000);
    // Renaming updates updated_at, so the first conversation moves back to the top.
    EXPECT_EQ(call("PATCH", "/api/v1/conversations/" + first, {{"title", "Renamed"}}).status, 200);
    list = call("GET", "/api/v1/conversations").body["items"];
    EXPECT_EQ(list[0]["id"], first);
    EXPECT_EQ(list[0]["title"], "Renamed");
    EXPECT_LT(list[1]["updated_at"].get<std::string>(), list[0]["updated_at"].get<std::string>());

    // Delete answers 204; afterwards the detail is 404 and the list shrinks to one.
    EXPECT_EQ(call("DELETE", "/api/v1/conversations/" + first).status, 204);
    EXPECT_EQ(call("GET", "/api/v1/conversations/" + first).status, 404);
    EXPECT_EQ(call("GET", "/api/v1/conversations").body["items"].size(), 1u);
}

TEST_F(ChatTest, DemoAnswerStreamsInOrderAndIsStored) {
    const auto id = new_conversation();
    const auto stream = chat({{"conversation_id", id},
                              {"content", "Please think: compare options in a table"},
                              {"skill_id", "auto"}});
    EXPECT_EQ(stream.status, 200);
    EXPECT_TRUE(stream.ended);
    const auto events = stream.events();
    // At least the six distinct kinds checked below, though the deltas usually come in many
    // pieces.
    ASSERT_GE(events.size(), 5u);
    // Runs of one type collapsed: pieces of text or reasoning, however many, count once.
    EXPECT_EQ(stream.event_types(),
              (std::vector<std::string>{"skill_selected", "message_start", "reasoning_delta",
                                        "text_delta", "usage", "message_end"}));
    // usage is second to last, because message_end always closes the stream, as the types above
    // show.
    const auto& usage = events[events.size() - 2].data;
    EXPECT_GT(usage["completion_tokens"].get<int>(), 10);
    EXPECT_GT(usage["tokens_per_s"].get<double>(), 0.0);
    EXPECT_GE(usage["ttft_ms"].get<int>(), 0);
    // The endpoint named in message_start and in usage must be the same.
    EXPECT_EQ(usage["endpoint_name"], events[1].data["endpoint_name"]);
    // Asking for a table makes the demo answer contain a Markdown table row separator.
    EXPECT_NE(stream.answer_text().find("|---|---|---|"), std::string::npos);

    const auto stored = messages(id);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0]["role"], "user");
    // The stored answer keeps the id announced in message_start, so the client can match the live
    // message to the stored one.
    EXPECT_EQ(stored[1]["id"], events[1].data["message_id"]);
    EXPECT_EQ(stored[1]["content"], stream.answer_text());
    EXPECT_EQ(stored[1]["skill_id"], events[0].data["skill_id"]);
    EXPECT_EQ(stored[1]["usage"], usage);
    EXPECT_TRUE(stored[1].contains("reasoning_ms"));
    // The first question becomes the title of an untitled conversation.
    EXPECT_EQ(call("GET", "/api/v1/conversations/" + id).body["title"],
              "Please think: compare options in a table");

    // The same question gets the same answer, which is what makes the demo model testable.
    const auto again = chat({{"conversation_id", new_conversation()},
                             {"content", "Please think: compare options in a table"}});
    EXPECT_EQ(again.answer_text(), stream.answer_text());
}

TEST_F(ChatTest, DemoToolsSearchAndWriteAFileTheUserCanDownload) {
    const auto admin_token = TestServer::bearer(server.sign_in("admin", kAdminPassword));
    // Readable by the member. The second base lists no readers, so the member may not read it,
    // although its text matches "policy".
    const auto readable = seed_base(server, "Policies", {"member"});
    ASSERT_EQ(upload_files(server, admin_token, readable,
                           {{"HR/Remote work policy.md",
                             "Remote work policy. The remote work policy lets staff work from home "
                             "two days a week; the policy applies to every team."},
                            {"Security handbook.md",
                             "Laptops lock after five minutes; the password policy asks for "
                             "twelve characters."}})
                  .status,
              201);
    const auto unreadable = seed_base(server, "Board", {});
    ASSERT_EQ(upload_files(server, admin_token, unreadable,
                           {{"Board minutes.md", "The policy on the policy: export the csv file."}})
                  .status,
              201);
    // Waits until both bases are indexed; without this wait, the search below could find nothing.
    ASSERT_TRUE(ingestion_settled(server, admin_token));

    const auto id = new_conversation();
    const auto stream =
        chat({{"conversation_id", id}, {"content", "Search the policy and export a csv file"}});
    EXPECT_TRUE(stream.ended);
    EXPECT_EQ(stream.event_types(),
              (std::vector<std::string>{"message_start", "tool_call_start", "tool_call_end",
                                        "tool_call_start", "tool_call_end", "sources", "text_delta",
                                        "usage", "message_end"}));
    const auto stored = messages(id)[1];
    ASSERT_EQ(stored["tool_calls"].size(), 2u);
    EXPECT_EQ(stored["tool_calls"][0]["name"], "kb_search");
    EXPECT_EQ(stored["tool_calls"][0]["status"], "done");
    // Two hits, one for each readable document. The unreadable board minutes are not counted.
    EXPECT_EQ(stored["tool_calls"][0]["result"]["hits"], 2);
    EXPECT_EQ(stored["tool_calls"][1]["name"], "file_create");
    // Passages of the bases the member may read only, best first, with their folder path.
    const auto& sources = stored["sources"];
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0]["filename"], "Remote work policy.md");
    EXPECT_EQ(sources[0]["path"], "HR");
    EXPECT_TRUE(sources[0]["page"].is_null());
    EXPECT_EQ(sources[1]["filename"], "Security handbook.md");
    EXPECT_GT(sources[0]["score"].get<double>(), sources[1]["score"].get<double>());
    // The answer quotes the best passage and links to its document and to the file it wrote.
    const auto content = stored["content"].get<std::string>();
    // The link target encodes the spaces in the filename as %20.
    EXPECT_NE(content.find("[Remote work policy.md](Remote%20work%20policy.md)"), std::string::npos)
        << content;
    EXPECT_NE(content.find("> Remote work policy. The remote work policy lets staff"),
              std::string::npos)
        << content;
    EXPECT_NE(stored["content"].get<std::string>().find("(options-summary.csv)"),
              std::string::npos);

    const auto& file = stored["tool_calls"][1]["result"]["files"][0];
    const auto download =
        call("GET", "/api/v1/files/" + file["id"].get<std::string>() + "/download");
    EXPECT_EQ(download.status, 200);
    EXPECT_EQ(download.text.size(), file["size"].get<size_t>());
    // rfind at position 0 returns 0 only when the text starts with the CSV header.
    EXPECT_EQ(download.text.rfind("option,strength,trade-off\n", 0), 0u) << download.text;
    EXPECT_EQ(download.header("Content-Disposition"),
              "attachment; filename=\"options-summary.csv\"");

    const auto admin = server.sign_in("admin", kAdminPassword);
    // The file belongs to the member who asked for it, so even the admin gets 404.
    EXPECT_EQ(server
                  .send("GET", "/api/v1/files/" + file["id"].get<std::string>() + "/download", "",
                        TestServer::bearer(admin))
                  .status,
              404);
}

// No knowledge base exists on this test's server, so the search has nothing to read.
TEST_F(ChatTest, DemoSearchWithNothingToReadSaysSoAndCitesNothing) {
    const auto id = new_conversation();
    const auto stream = chat({{"conversation_id", id}, {"content", "Search the policy"}});
    EXPECT_TRUE(stream.ended);
    const auto types = stream.event_types();
    EXPECT_EQ(std::count(types.begin(), types.end(), "sources"), 0);
    const auto stored = messages(id)[1];
    EXPECT_EQ(stored["tool_calls"][0]["result"]["hits"], 0);
    EXPECT_TRUE(stored["sources"].empty());
    EXPECT_NE(stored["content"].get<std::string>().find(
                  "Nothing in the knowledge bases you can read matches this question."),
              std::string::npos);
}

struct ScriptedFileCase {
    std::string name;
    nlohmann::json arguments;
    nlohmann::json result;
    int status;
    std::string disposition;
};

void PrintTo(const ScriptedFileCase& row, std::ostream* out) {
    *out << row.name;
}

class ScriptedFiles : public ChatTest, public ::testing::WithParamInterface<ScriptedFileCase> {};

// f1 can be downloaded only if a tool call's result lists a file with that id and the call's start
// gave it content. That content is what the download returns.
TEST_P(ScriptedFiles, DownloadOnlyWhatAToolWrote) {
    const auto& row = GetParam();
    const auto id = new_conversation();
    script(
        id,
        {raw("tool_call_start",
             {{"tool_call_id", "t1"}, {"name", "file_create"}, {"arguments", row.arguments}}),
         raw("tool_call_end", {{"tool_call_id", "t1"}, {"status", "done"}, {"result", row.result}}),
         raw("message_end", nlohmann::json::object())});
    // The stream itself is not checked; only what the scripted tool call left behind is.
    chat({{"conversation_id", id}, {"content", "write it"}});
    const auto reply = call("GET", "/api/v1/files/f1/download");
    EXPECT_EQ(reply.status, row.status) << reply.text;
    if (row.status == 200) {
        EXPECT_EQ(reply.text, row.arguments["content"]);
        EXPECT_EQ(reply.header("Content-Disposition"), row.disposition);
    }
}

// In the header-breaking row, each quote, CR, LF and backslash becomes "_". So the name cannot end
// the quoted filename or add a header, while Unicode stays as it is. Files that are not a list, or
// an id that is not text, give nothing to download. Entries that are not objects are skipped, so
// the valid entry after them still counts.
INSTANTIATE_TEST_SUITE_P(
    Rows, ScriptedFiles,
    ::testing::Values(
        ScriptedFileCase{"plain",
                         {{"filename", "a.txt"}, {"content", "hello"}},
                         {{"files", {{{"id", "f1"}, {"filename", "a.txt"}}}}},
                         200,
                         "attachment; filename=\"a.txt\""},
        ScriptedFileCase{"header_breaking_name",
                         {{"content", "x"}},
                         {{"files", {{{"id", "f1"}, {"filename", "a\"b\r\nSet-Cookie: c\\.txt"}}}}},
                         200,
                         "attachment; filename=\"a_b__Set-Cookie: c_.txt\""},
        ScriptedFileCase{"unicode_name",
                         {{"content", ""}},
                         {{"files", {{{"id", "f1"}, {"filename", "отчёт ծ.csv"}}}}},
                         200,
                         "attachment; filename=\"отчёт ծ.csv\""},
        ScriptedFileCase{"no_content_in_the_call",
                         {{"filename", "a.txt"}},
                         {{"files", {{{"id", "f1"}, {"filename", "a.txt"}}}}},
                         404,
                         ""},
        ScriptedFileCase{"id_that_is_not_text",
                         {{"content", "x"}},
                         {{"files", {{{"id", 1}, {"filename", "a.txt"}}}}},
                         404,
                         ""},
        ScriptedFileCase{"files_that_are_not_a_list",
                         {{"content", "x"}},
                         {{"files", {{"id", "f1"}, {"filename", "a.txt"}}}},
                         404,
                         ""},
        ScriptedFileCase{"entries_that_are_not_objects_skipped",
                         {{"content", "y"}},
                         {{"files", {"junk", 3, nullptr, {{"id", "f1"}, {"filename", "b.txt"}}}}},
                         200,
                         "attachment; filename=\"b.txt\""},
        ScriptedFileCase{"another_file_id",
                         {{"content", "x"}},
                         {{"files", {{{"id", "f2"}, {"filename", "a.txt"}}}}},
                         404,
                         ""}),
    [](const auto& info) { return info.param.name; });

TEST_F(ChatTest, RegenerateAndEditReplaceWhatTheyMust) {
    const auto id = new_conversation();
    chat({{"conversation_id", id}, {"content", "first question"}});
    chat({{"conversation_id", id}, {"content", "second question"}});
    const auto before = messages(id);
    // Two turns: a question and an answer each.
    ASSERT_EQ(before.size(), 4u);

    script(id, quick_answer("again"));
    // Regenerate keeps the last question and replaces its answer, which gets a new id.
    chat({{"conversation_id", id}, {"regenerate", true}});
    const auto regenerated = messages(id);
    ASSERT_EQ(regenerated.size(), 4u);
    EXPECT_EQ(regenerated[2]["id"], before[2]["id"]);
    EXPECT_NE(regenerated[3]["id"], before[3]["id"]);
    EXPECT_EQ(regenerated[3]["content"], "again");

    script(id, quick_answer("edited answer"));
    // Editing the first question drops everything after it and stores the edited text with a new
    // id. Only two messages remain.
    chat({{"conversation_id", id},
          {"content", "first, reworded"},
          {"edit_message_id", before[0]["id"]}});
    const auto edited = messages(id);
    ASSERT_EQ(edited.size(), 2u);
    EXPECT_EQ(edited[0]["content"], "first, reworded");
    EXPECT_NE(edited[0]["id"], before[0]["id"]);
    EXPECT_EQ(edited[1]["content"], "edited answer");
}

TEST_F(ChatTest, ScriptedBlocksArriveExactlyAndOneByOne) {
    const auto id = new_conversation();
    const std::string start = "event: message_start\ndata: {\"message_id\":\"{{message_id}}\"}\n\n";
    const std::string broken = "event: text_delta\ndata: {not json\n\n";
    const std::string text = "event: text_delta\ndata: {\"delta\":\"Hi\"}\n\n";
    // The second block is not valid JSON and is still sent as written. The pause comes between the
    // second and third blocks.
    script(id, {{{"raw", start}}, {{"raw", broken}}, {{"pause_ms", 200}}, {{"raw", text}}});
    const auto stream = chat({{"conversation_id", id}, {"content", "hello"}});
    const auto stored = messages(id);
    ASSERT_EQ(stored.size(), 2u);
    auto expected_start = start;
    // 14 is the length of "{{message_id}}". It is swapped for the stored id to rebuild what the
    // server actually sent.
    expected_start.replace(expected_start.find("{{message_id}}"), 14,
                           stored[1]["id"].get<std::string>());
    EXPECT_EQ(stream.text, expected_start + broken + text);
    EXPECT_TRUE(stream.ended);
    // The blocks before the pause were flushed before it, not held back until the end.
    ASSERT_GE(stream.chunks.size(), 2u);
    EXPECT_EQ(stream.chunks.front().text, expected_start);
    // 150 ms, below the 200 ms pause, leaves room for timing jitter while still proving the blocks
    // came in separate pieces.
    EXPECT_GE(stream.chunks.back().at - stream.chunks.front().at, 150ms);
    // The broken block adds nothing to the stored answer, which is only the valid delta.
    EXPECT_EQ(stored[1]["content"], "Hi");
}

TEST_F(ChatTest, DroppedConnectionEndsTheBodyWithoutItsEnd) {
    const auto id = new_conversation();
    // The disconnect step ends the connection mid-answer, so the block after it is never sent.
    script(id, {raw("text_delta", {{"delta", "partial"}}),
                {{"disconnect", true}},
                raw("text_delta", {{"delta", " never sent"}})});
    const auto stream = chat({{"conversation_id", id}, {"content", "hello"}});
    EXPECT_EQ(stream.status, 200);
    // The status still reads 200, taken from the headers, but the body never got its closing
    // chunk.
    EXPECT_FALSE(stream.ended);
    EXPECT_EQ(stream.answer_text(), "partial");
    // What was sent before the cut is stored as the answer.
    EXPECT_EQ(messages(id)[1]["content"], "partial");
}

TEST_F(ChatTest, AClientThatHangsUpFreesItsWorkerAndKeepsTheText) {
    const auto id = new_conversation();
    script(id, {raw("text_delta", {{"delta", "kept "}}),
                {{"pause_ms", 30'000}},
                raw("text_delta", {{"delta", "lost"}})});
    // Hangs up once "kept" has arrived. Otherwise the 30-second pause would keep the request and
    // its server worker busy.
    const auto stream =
        chat({{"conversation_id", id}, {"content", "hello"}},
             [](const std::string& text) { return text.find("kept") == std::string::npos; });
    EXPECT_FALSE(stream.ended);
    // The server must notice the hang-up and close the stream well before the pause ends.
    EXPECT_TRUE(streams_close_within(1s)) << server.open_streams() << " streams still open";
    EXPECT_EQ(messages(id)[1]["content"], "kept ");
}

class KeepAliveTest : public ChatTest {
  protected:
    KeepAliveTest() : ChatTest(quick_keep_alive()) {}

    static TestServer::Options quick_keep_alive() {
        TestServer::Options options;
        // Short enough that the 300 ms pause below spans about six intervals.
        options.keep_alive = 50ms;
        return options;
    }
};

TEST_F(KeepAliveTest, CommentsKeepAQuietStreamOpen) {
    const auto id = new_conversation();
    script(id, {raw("text_delta", {{"delta", "a"}}),
                {{"pause_ms", 300}},
                raw("text_delta", {{"delta", "b"}})});
    const auto stream = chat({{"conversation_id", id}, {"content", "hello"}});
    size_t comments = 0;
    // Each search starts one character past the last match, so every comment is counted once.
    for (auto at = stream.text.find(": keep-alive\n\n"); at != std::string::npos;
         at = stream.text.find(": keep-alive\n\n", at + 1)) {
        ++comments;
    }
    // At least 3, not the six the timing suggests, to leave room for slow runs.
    EXPECT_GE(comments, 3u) << stream.text;
    // The comments don't change the answer: the two deltas still join to "ab".
    EXPECT_EQ(stream.answer_text(), "ab");
}

TEST_F(ChatTest, CompactionFoldsOlderMessagesUnderASummary) {
    const auto id = new_conversation();
    // Three scripted turns make six messages.
    for (const auto* question : {"one", "two", "three"}) {
        script(id, quick_answer(std::string("answer to ") + question));
        chat({{"conversation_id", id}, {"content", question}});
    }
    const auto before = call("GET", "/api/v1/conversations/" + id + "/context").body;
    EXPECT_EQ(before["max_context_tokens"], 8192);

    const auto result = call("POST", "/api/v1/conversations/" + id + "/compact");
    ASSERT_EQ(result.status, 200) << result.text;
    // The first two turns (4 messages) are folded and the last turn stays as it is.
    EXPECT_EQ(result.body["folded_messages"], 4);
    EXPECT_EQ(result.body["before_tokens"], before["estimated_tokens"]);
    // The summary may add some tokens, but no more than 20 over the count before.
    EXPECT_LT(result.body["after_tokens"].get<int>(), result.body["before_tokens"].get<int>() + 20);
    const auto detail = call("GET", "/api/v1/conversations/" + id).body;
    ASSERT_EQ(detail["messages"].size(), 6u);
    for (size_t index = 0; index < 6; ++index)
        EXPECT_EQ(detail["messages"][index]["folded"], index < 4);
    EXPECT_NE(detail["summary"]["text"].get<std::string>().find("user: two"), std::string::npos);
    EXPECT_EQ(call("GET", "/api/v1/conversations/" + id + "/context").body["estimated_tokens"],
              result.body["after_tokens"]);

    const auto again = call("POST", "/api/v1/conversations/" + id + "/compact");
    // Nothing is left to fold: the first four are already folded and the last turn is kept.
    EXPECT_EQ(again.body["folded_messages"], 0);
}

// Opens `count` answers that pause for a long time and waits until all are streaming.
class ManyStreamsTest : public ChatTest {
  protected:
    void open_streams(size_t count) {
        for (size_t index = 0; index < count; ++index) {
            const auto id = new_conversation();
            // One delta, then a 60-second pause, so each stream stays open for the whole test.
            script(id, {raw("text_delta", {{"delta", "x"}}), {{"pause_ms", 60'000}}});
            // Each reader runs on its own thread. A future from std::async waits for its task when
            // it is destroyed. readers is destroyed before the base's server, so each test stops
            // the server first to let those waits end.
            readers.push_back(std::async(std::launch::async, [this, id] {
                return chat({{"conversation_id", id}, {"content", "hello"}});
            }));
        }
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        // Waits up to 20 s for all of the streams to be open on the server.
        while (server.open_streams() < count && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        // Exactly count, so the checks that follow run with that many streams open.
        ASSERT_EQ(server.open_streams(), count);
    }

    std::vector<std::future<ChatStream>> readers;
};

TEST_F(ManyStreamsTest, HealthAnswersWhileFiftyStreamsAreOpen) {
    open_streams(50);
    const auto started = std::chrono::steady_clock::now();
    // Fifty open streams must not tie up the server so that a short request waits a second or
    // more.
    EXPECT_EQ(server.send("GET", "/api/v1/health").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    server.stop();
}

TEST_F(ManyStreamsTest, StopReturnsPromptlyWithFiftyStreamsOpen) {
    open_streams(50);
    const auto started = std::chrono::steady_clock::now();
    // Stop must end the open streams rather than wait out their 60-second pauses.
    server.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 1s);
    // Every reader's stream is over as well.
    for (auto& reader : readers) EXPECT_EQ(reader.wait_for(1s), std::future_status::ready);
}

// Builds its own server outside the fixtures to check a second stop after serving has ended.
TEST(StandinStop, AfterServingHasEndedReturnsAtOnce) {
    TemporaryFolder folder;
    auto options = quick_options(folder.path());
    options.admin_password = kAdminPassword;
    StandinServer server(std::move(options));
    server.bind();
    std::thread serving([&] { server.serve(); });
    server.stop();
    // Waits until serve has returned, so the second stop runs after serving has ended.
    serving.join();
    // Run on its own thread so the check can give up after one second instead of hanging the test.
    auto second = std::async(std::launch::async, [&] { server.stop(); });
    EXPECT_EQ(second.wait_for(1s), std::future_status::ready);
}

}  // namespace
}  // namespace veyrak::standin::testing
