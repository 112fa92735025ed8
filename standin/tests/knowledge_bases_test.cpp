// Knowledge bases through the API: folder rules, moves, both folder-delete modes, uploads that
// create folders and repeat the limits, ingestion states (also across a restart), ranking, hostile
// queries and who may read a base: the bases a role grants, and those shared with one user.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "chat_stream_client.hpp"
#include "knowledge_seed.hpp"
#include "pdf_fixture.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

class KnowledgeBasesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Users are created before any sign-in because sign_in needs their passwords; a fatal
        // failure here ends SetUp and gtest skips the test body.
        ASSERT_EQ(server.create_user({{"username", "reader"}, {"password", "kb password"}}).status,
                  201);
        ASSERT_EQ(
            server.create_user({{"username", "outsider"}, {"password", "kb password"}}).status,
            201);
        // Each person's token is turned into bearer headers once, and every helper reuses them; a
        // test that restarts the server must sign in again and overwrite these members.
        admin = TestServer::bearer(server.sign_in("admin", kAdminPassword));
        reader = TestServer::bearer(server.sign_in("reader", "kb password"));
        outsider = TestServer::bearer(server.sign_in("outsider", "kb password"));
        // Pace zero lets ingestion run at full speed; tests that need to watch intermediate states
        // raise it themselves before uploading.
        set_pace(0);
        // Both bases are made in this order, so lists answered in creation order put "Policies"
        // before "Other"; only "reader" is on their reader lists, which is why "outsider" is
        // refused.
        kb = make_base("Policies");
        other_kb = make_base("Other");
    }

    // Every base made here names "reader" as its only reader, through the test hook rather than
    // the admin API.
    std::string make_base(const std::string& name) { return seed_base(server, name, {"reader"}); }

    // ASSERT_EQ in a void helper only returns from the helper; the fatal failure still stops the
    // calling test at its next check.
    void set_pace(int ms) {
        ASSERT_EQ(server.send_json("PUT", "/api/v1/_test/ingestion", {{"pace_ms", ms}}).status,
                  204);
    }

    // For example admin_path(kb, "/folders") gives "/api/v1/admin/kb/<kb>/folders"; rest carries
    // any query string too.
    std::string admin_path(const std::string& base, const std::string& rest) {
        return "/api/v1/admin/kb/" + base + rest;
    }

    // The new folder's id, or the answer's status as text when it was refused.
    std::string folder(const std::string& name, const json& parent = nullptr,
                       const std::string& base = "") {
        // An empty base means the fixture's kb; a null parent is sent as JSON null, which asks for
        // a top-level folder.
        const auto reply =
            server.send_json("POST", admin_path(base.empty() ? kb : base, "/folders"),
                             {{"name", name}, {"parent_id", parent}}, admin);
        // Ids are 16 characters long while refusals come back as three-digit text such as "409",
        // so callers can tell the two apart by length alone.
        return reply.status == 201 ? reply.body.value("id", "") : std::to_string(reply.status);
    }

    // Without root no root_folder_id part is sent and the files land at the top of the base; an
    // empty base again means kb.
    Reply upload(const std::vector<Upload>& files, const std::optional<std::string>& root = {},
                 const std::string& base = "") {
        return upload_files(server, admin, base.empty() ? kb : base, files, root);
    }

    // The folder list is flat: each item carries its own parent_id, and the whole tree of kb is
    // answered as seen by the given headers.
    json folders(const httplib::Headers& who) {
        return server.send("GET", "/api/v1/kb/" + kb + "/folders", "", who).body["items"];
    }

    // Documents are always read as "reader". The query is appended as given: "" lists the whole
    // base, "?folder_id=" only top-level documents, "?folder_id=<id>" one folder.
    json documents(const std::string& query = "") {
        return server.send("GET", "/api/v1/kb/" + kb + "/documents" + query, "", reader)
            .body["items"];
    }

    // Returns the first item whose field equals value, or nullptr when none does; the pointer
    // points into items and is only valid while that json lives, so temporaries must be used
    // within the same full expression.
    const json* named(const json& items, const std::string& field, const std::string& value) {
        for (const auto& item : items) {
            if (item[field] == value) return &item;
        }
        return nullptr;
    }

    // Waits, by default for up to 15 seconds, until no base reported to the admin is still
    // indexing.
    bool settled() { return ingestion_settled(server, admin); }

    // top_k 8 caps the hits. A non-200 answer is recorded as a failure with the query and body,
    // but the items are still returned so the caller's own checks run.
    json search(const std::string& query, const httplib::Headers& who) {
        const auto reply = server.send_json("POST", "/api/v1/kb/" + kb + "/search",
                                            {{"query", query}, {"top_k", 8}}, who);
        EXPECT_EQ(reply.status, 200) << query << " " << reply.text;
        return reply.body["items"];
    }

    TestServer server;
    httplib::Headers admin, reader, outsider;
    std::string kb, other_kb;
};

// Folder names are compared after trimming and without regard to case among siblings only; parents
// must exist in the same base.
TEST_F(KnowledgeBasesTest, FolderNamesAndParents) {
    const auto reports = folder("Reports");
    // A 16-character result is an id; anything else would be a status such as "409".
    ASSERT_EQ(reports.size(), 16u);
    // This folder belongs to other_kb and serves below as a parent and a rename target that kb
    // must not reach.
    const auto foreign = folder("Elsewhere", nullptr, other_kb);
    struct Row {
        const char* name;
        json parent;
        const char* expected;  // "id" for a created folder, else the status
    };
    const Row rows[] = {
        {"reports", nullptr, "409"},      // siblings differ by more than case
        {"  Reports  ", nullptr, "409"},  // trimmed before the check
        {"Reports", reports, "id"},       // the same name one level down
        {"   ", nullptr, "422"},
        {"a/b", nullptr, "422"},
        {"a\\b", nullptr, "422"},
        {"..", nullptr, "422"},
        {"tab\there", nullptr, "422"},
        {"Orphan", "no-such-folder", "404"},
        {"Foreign parent", foreign, "404"},  // a folder of another base
    };
    // Rows run in order against kb, so the "Reports" created one level down stays in place for the
    // rows after it; no row expects a clash with it.
    for (const auto& row : rows) {
        const auto result = folder(row.name, row.parent);
        // For "id" rows success means a 16-character id; other rows must return exactly the
        // expected status text.
        EXPECT_EQ(std::string(row.expected) == "id" ? result.size() == 16u : result == row.expected,
                  true)
            << row.name << " -> " << result;
    }
    // Returns the PATCH status only; the new name is checked through the reader's folder list
    // afterwards.
    const auto rename = [&](const std::string& id, const std::string& name) {
        return server.send_json("PATCH", admin_path(kb, "/folders/" + id), {{"name", name}}, admin)
            .status;
    };
    const auto plans = folder("Plans");
    // "REPORTS" clashes with the top-level "Reports" because sibling names ignore case.
    EXPECT_EQ(rename(plans, "REPORTS"), 409);
    EXPECT_EQ(rename(plans, "plans"), 200);  // its own name in another case
    // The foreign folder is addressed through kb's path, so kb does not know it and answers 404
    // rather than 409.
    EXPECT_EQ(rename(foreign, "Taken"), 404);
    EXPECT_EQ(named(folders(reader), "id", plans)->at("name"), "plans");
}

// Moves must keep the folder graph acyclic, keep sibling names unique and stay inside one base,
// and a refused batch leaves everything as it was.
TEST_F(KnowledgeBasesTest, MovesKeepTheTreeATree) {
    const auto a = folder("A");
    const auto b = folder("B", a);
    const auto c = folder("C", b);
    // A top-level "B" is allowed because the first "B" sits under "A"; it only clashes once that
    // one is moved to the top.
    const auto clash = folder("B");
    const auto d = folder("D");
    ASSERT_EQ(upload({{"doc.md", "text"}}).status, 201);
    // The single uploaded document is the only top-level one, so index 0 is it.
    const auto doc = documents("?folder_id=")[0]["id"].get<std::string>();
    const auto foreign_folder = folder("F", nullptr, other_kb);
    struct Row {
        const char* what;
        json body;
        int status;
    };
    // Rows run in order and the accepted ones change the tree for later rows: the document goes
    // into C, D moves under A, then C moves to the top.
    const Row rows[] = {
        {"folder into itself", {{"folder_ids", {a}}, {"target_folder_id", a}}, 422},
        {"folder into its grandchild", {{"folder_ids", {a}}, {"target_folder_id", c}}, 422},
        {"folder next to a namesake", {{"folder_ids", {b}}, {"target_folder_id", nullptr}}, 409},
        {"unknown folder", {{"folder_ids", {"nope"}}, {"target_folder_id", nullptr}}, 404},
        {"into another base's folder",
         {{"folder_ids", {d}}, {"target_folder_id", foreign_folder}},
         404},
        {"document of the base into C", {{"document_ids", {doc}}, {"target_folder_id", c}}, 200},
        {"folder into a sibling", {{"folder_ids", {d}}, {"target_folder_id", a}}, 200},
        {"grandchild to the top", {{"folder_ids", {c}}, {"target_folder_id", nullptr}}, 200},
        {"ids of the wrong type", {{"folder_ids", "A"}}, 422},
    };
    // Every move posts to kb's move endpoint as the administrator; the row's label is printed on
    // mismatch.
    for (const auto& row : rows) {
        EXPECT_EQ(server.send_json("POST", admin_path(kb, "/move"), row.body, admin).status,
                  row.status)
            << row.what;
    }
    // A document of this base is unknown to another base.
    EXPECT_EQ(server
                  .send_json("POST", admin_path(other_kb, "/move"),
                             {{"document_ids", {doc}}, {"target_folder_id", nullptr}}, admin)
                  .status,
              404);
    // After the accepted moves: D under A, C and the clash "B" at the top; the document stayed in
    // C when C moved.
    const auto tree = folders(reader);
    EXPECT_EQ(named(tree, "id", d)->at("parent_id"), a);
    EXPECT_TRUE(named(tree, "id", c)->at("parent_id").is_null());
    EXPECT_EQ(named(tree, "id", clash)->at("parent_id"), nullptr);
    EXPECT_EQ(documents("?folder_id=" + c)[0]["id"], doc);
    // A refused move of several folders changes none of them.
    EXPECT_EQ(server
                  .send_json("POST", admin_path(kb, "/move"),
                             {{"folder_ids", {d, a}}, {"target_folder_id", d}}, admin)
                  .status,
              422);
    // The refused batch above tried to put D into itself, so neither D nor A moved and D still has
    // A as its parent.
    EXPECT_EQ(named(folders(reader), "id", d)->at("parent_id"), a);
}

// Cascade removes a folder with everything below it; reparent moves its direct contents up to its
// parent and removes only the folder.
TEST_F(KnowledgeBasesTest, FolderDeleteModesAnswerTheirCounts) {
    struct Row {
        const char* mode;
        json expected;
    };
    // Reparent moves Left and Right (the direct subfolders) and one.md; Deep stays inside Left, so
    // it is not counted.
    const Row rows[] = {
        {"cascade", {{"deleted_folders", 4}, {"deleted_documents", 4}}},  // Top and its three
        {"reparent", {{"moved_folders", 2}, {"moved_documents", 1}}},
    };
    // Cascade runs first, so its Left and Right are already gone when reparent lifts the second
    // tree's Left and Right to the top level; the opposite order would clash.
    for (const auto& row : rows) {
        // Top/{one.md, Left/{two.md, Deep/{three.md}}, Right/{four.md}}
        const auto top = folder(std::string("Top ") + row.mode);
        // Paths are relative to Top, so the upload itself creates Left, Left/Deep and Right under
        // it.
        ASSERT_EQ(upload({{"one.md", "1"},
                          {"Left/two.md", "2"},
                          {"Left/Deep/three.md", "3"},
                          {"Right/four.md", "4"}},
                         top)
                      .status,
                  201);
        ASSERT_TRUE(settled());
        const auto listed = folders(reader);
        const auto* counts = named(listed, "id", top);
        ASSERT_NE(counts, nullptr);
        // document_count counts only files directly in Top (one.md), total_document_count the
        // whole subtree: 1 + 1 + 1 + 1 = 4.
        EXPECT_EQ(counts->at("document_count"), 1);
        EXPECT_EQ(counts->at("total_document_count"), 4);
        const auto reply = server.send(
            "DELETE", admin_path(kb, "/folders/" + top + "?mode=" + row.mode), "", admin);
        EXPECT_EQ(reply.status, 200) << reply.text;
        EXPECT_EQ(reply.body, row.expected) << row.mode;
        EXPECT_EQ(named(folders(reader), "id", top), nullptr);
    }
    // Cascade removed the stored files of its documents; reparent kept the four of the other tree.
    size_t stored = 0;
    // Counts the entries directly in the knowledge data folder: four remain, the stored files of
    // the reparented tree, after cascade removed its own four.
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(server.data_folder() / "knowledge")) {
        ++stored;
    }
    EXPECT_EQ(stored, 4u);
    const auto tree = folders(reader);
    EXPECT_NE(named(tree, "name", "Left"), nullptr);
    // Top was a top-level folder, so reparent made Left a top-level folder.
    EXPECT_TRUE(named(tree, "name", "Left")->at("parent_id").is_null());
    // one.md was lifted to the top level, the only document there.
    EXPECT_EQ(documents("?folder_id=").size(), 1u);
    EXPECT_EQ(server.send("DELETE", admin_path(kb, "/folders/x?mode=cascade"), "", admin).status,
              404);
    // A valid folder with an unknown mode ("all") is refused with 422, which separates a bad mode
    // from a missing folder.
    const auto left = named(tree, "name", "Left")->at("id").get<std::string>();
    EXPECT_EQ(
        server.send("DELETE", admin_path(kb, "/folders/" + left + "?mode=all"), "", admin).status,
        422);
}

// Reparent would put the inner "Shared" next to its parent's namesake, so the delete is refused
// and both folders remain.
TEST_F(KnowledgeBasesTest, ReparentRefusesANameClashAndChangesNothing) {
    const auto outer = folder("Shared");
    folder("Shared", outer);
    EXPECT_EQ(
        server.send("DELETE", admin_path(kb, "/folders/" + outer + "?mode=reparent"), "", admin)
            .status,
        409);
    EXPECT_EQ(folders(reader).size(), 2u);
}

// Uploaded paths create missing folders under the target, reuse existing ones whatever their case,
// and refuse paths that escape, are too deep or hold no text.
TEST_F(KnowledgeBasesTest, UploadsCreateFoldersAndRepeatTheLimits) {
    const auto target = folder("Target");
    // Only a.md, b.md and c.txt are accepted; b.md reuses the "Docs" folder made for a.md because
    // folder names ignore case.
    const auto reply = upload({{"Docs/sub/a.md", "alpha"},
                               {"docs/b.md", "beta"},  // the folder made a moment ago, any case
                               {"c.txt", "gamma"},
                               {"Docs/node_modules/x.js", "x"},
                               {"photo.PNG", "png"},
                               {"empty.md", ""},
                               {"../escape.md", "e"},
                               {"/etc/passwd", "p"},
                               {"a/b/c/d/e/f/g/h/i/j/k/l/m.md", "deep"}},
                              target);
    ASSERT_EQ(reply.status, 201) << reply.text;
    // created counts accepted files only; the six refused ones appear in items with status
    // "skipped".
    EXPECT_EQ(reply.body["created"], 3);
    const std::pair<const char*, const char*> skipped[] = {
        {"Docs/node_modules/x.js", "inside node_modules/, never indexed"},
        {"photo.PNG", "binary file (.png)"},
        {"empty.md", "empty file"},
        {"../escape.md", "path not allowed"},
        {"/etc/passwd", "path not allowed"},
        {"a/b/c/d/e/f/g/h/i/j/k/l/m.md", "nested deeper than 12 folders"},
    };
    // Each refused path is looked up under its full uploaded path and must carry exactly its
    // reason text.
    for (const auto& [path, reason] : skipped) {
        const auto* item = named(reply.body["items"], "filename", path);
        ASSERT_NE(item, nullptr) << path;
        EXPECT_EQ(item->at("status"), "skipped") << path;
        EXPECT_EQ(item->at("skip_reason"), reason) << path;
    }
    const auto tree = folders(reader);
    // No folder is made for a refused file, not for node_modules nor for the long a..l chain, and
    // "docs" did not create a second folder.
    EXPECT_EQ(tree.size(), 3u);  // Target, Docs, sub: nothing made for refused files
    const auto docs = named(tree, "name", "Docs");
    ASSERT_NE(docs, nullptr);
    EXPECT_EQ(docs->at("parent_id"), target);
    const auto sub = named(tree, "name", "sub")->at("id").get<std::string>();
    EXPECT_EQ(documents("?folder_id=" + sub)[0]["filename"], "a.md");
    // Refused files stay visible where the batch was aimed, with their reason.
    const auto in_target = documents("?folder_id=" + target);
    // A refused file is listed under its last path part ("passwd" from "/etc/passwd") in the
    // batch's target folder.
    EXPECT_EQ(named(in_target, "filename", "passwd")->at("skip_reason"), "path not allowed");
    // Items[0] is "Policies", made first; its document count of 3 leaves out the skipped files.
    EXPECT_EQ(server.send("GET", "/api/v1/kb", "", reader).body["items"][0]["document_count"], 3);
    // An unknown root folder and an unknown base both refuse the whole batch with 404.
    EXPECT_EQ(upload({{"x.md", "x"}}, std::string("missing")).status, 404);
    EXPECT_EQ(upload({{"x.md", "x"}}, target, "no-such-base").status, 404);
}

TEST_F(KnowledgeBasesTest, TheLargestBatchTheClientSendsIsAccepted) {
    // The client closes a batch at 50 files or 20 MiB; binary files keep the worker out of it.
    constexpr size_t kBatchBytes = 20u << 20;
    std::vector<Upload> files;
    // Every file shares one folder whose name holds 200 'x' characters, so the long folder part is
    // made once and reused.
    for (int index = 0; index < 50; ++index) {
        files.push_back(
            {"Folder " + std::string(200, 'x') + "/part-" + std::to_string(index) + ".bin",
             std::string(kBatchBytes / 50, 'b')});
    }
    const auto reply = upload(files);
    ASSERT_EQ(reply.status, 201) << reply.text.substr(0, 200);
    ASSERT_EQ(reply.body["items"].size(), 50u);
    // The last file is still answered in items, with .bin refused as binary, which is what keeps
    // ingestion out of this test.
    EXPECT_EQ(reply.body["items"][49]["skip_reason"], "binary file (.bin)");
}

TEST_F(KnowledgeBasesTest, TopLevelAndWholeBaseListsDiffer) {
    const auto inner = folder("Inner");
    ASSERT_EQ(upload({{"top.md", "t"}}).status, 201);
    ASSERT_EQ(upload({{"in.md", "i"}}, inner).status, 201);
    // Without folder_id the list covers the whole base; an empty folder_id limits it to top-level
    // documents.
    EXPECT_EQ(documents("").size(), 2u);
    ASSERT_EQ(documents("?folder_id=").size(), 1u);
    EXPECT_EQ(documents("?folder_id=")[0]["filename"], "top.md");
    EXPECT_EQ(documents("?folder_id=" + inner)[0]["filename"], "in.md");
}

TEST_F(KnowledgeBasesTest, DocumentsPassThroughEveryStateInOrder) {
    // 150 ms per stage is long enough for 10 ms polling to observe every intermediate state.
    set_pace(150);
    ASSERT_EQ(upload({{"slow.md", "words to index"}}).status, 201);
    std::vector<std::string> seen;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polling stops at "ready" or after ten seconds; seen records a status only when it differs
    // from the last one, so repeats collapse.
    while (std::chrono::steady_clock::now() < until && (seen.empty() || seen.back() != "ready")) {
        const auto status = documents()[0]["status"].get<std::string>();
        if (seen.empty() || seen.back() != status) seen.push_back(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"queued", "parsing", "embedding", "ready"}));
}

TEST_F(KnowledgeBasesTest, UnreadableDocumentsEndInErrorWithTheirReason) {
    // Each file fails in its own way: a PDF header with no real PDF, whitespace only, and text
    // with a NUL byte.
    ASSERT_EQ(upload({{"broken.pdf", "%PDF-1.4 not really"},
                      {"blank.md", "   \n\n  "},
                      {"data.md", std::string("bin\0ary", 7)}})
                  .status,
              201);
    ASSERT_TRUE(settled());
    const auto all = documents();
    EXPECT_EQ(named(all, "filename", "broken.pdf")->at("error"), "The PDF could not be read.");
    EXPECT_EQ(named(all, "filename", "blank.md")->at("error"),
              "No text was found in the document.");
    EXPECT_EQ(named(all, "filename", "data.md")->at("error"),
              "This kind of file cannot be indexed.");
    // All three end in "error"; none is dropped or left in progress.
    for (const auto& document : all) EXPECT_EQ(document["status"], "error");
}

TEST_F(KnowledgeBasesTest, SearchRanksAndReportsPathAndPage) {
    // This folder shares its name with the base; only the reported path, not the base name, must
    // show it.
    const auto policies = folder("Policies");
    const auto hr = folder("HR", policies);
    // The handbook has two pages and only the second mentions remote work, so its hit must report
    // page 2.
    ASSERT_EQ(upload({{"handbook.pdf",
                       pdf_with_pages({"Welcome aboard", "Remote work needs a manager approval"})}},
                     hr)
                  .status,
              201);
    ASSERT_EQ(upload({{"both.md", "remote remote work and more work"},
                      {"one.md", "remote only"},
                      {"ru.md", "Политика ОТПУСКОВ утверждена"},
                      {"hy.md", "Արձակուրդի ԿԱՆՈՆՆԵՐ"}})
                  .status,
              201);
    ASSERT_TRUE(settled());
    const auto hits = search("remote work", reader);
    ASSERT_GE(hits.size(), 3u);
    // both.md repeats the query words, so it ranks above one.md, which holds only "remote".
    EXPECT_EQ(hits[0]["filename"], "both.md");  // more matches first
    EXPECT_EQ(hits.back()["filename"], "one.md");
    // Scores lie strictly between 0 and 1 and never increase down the list.
    for (size_t index = 0; index < hits.size(); ++index) {
        const double score = hits[index]["score"];
        EXPECT_GT(score, 0.0);
        EXPECT_LT(score, 1.0);
        if (index > 0) {
            EXPECT_LE(score, hits[index - 1]["score"].get<double>());
        }
    }
    const auto* pdf = named(hits, "filename", "handbook.pdf");
    ASSERT_NE(pdf, nullptr);
    EXPECT_EQ(pdf->at("page"), 2);
    EXPECT_EQ(pdf->at("path"), "Policies/HR");
    // Markdown has no pages, so page is null rather than a number.
    EXPECT_TRUE(named(hits, "filename", "both.md")->at("page").is_null());
    // A lower-case query finds the Cyrillic text written in capitals, so matching folds case
    // beyond ASCII.
    EXPECT_EQ(search("отпусков", reader)[0]["filename"], "ru.md");
    // This query appears in no document's text and must return nothing.
    EXPECT_EQ(search("кАНОННЕР", reader).size(), 0u);
    // The same case folding holds for Armenian letters.
    EXPECT_EQ(search("կանոններ", reader)[0]["filename"], "hy.md");
    EXPECT_EQ(search("welcome", reader)[0]["page"], 1);
}

TEST_F(KnowledgeBasesTest, HostileQueriesNeverFail) {
    ASSERT_EQ(upload({{"near.md", "NEAR the river, a star * shines (brightly)"}}).status, 201);
    ASSERT_TRUE(settled());
    // Quotes, brackets, operators and field-like words are all passed as user text; search() fails
    // the test for any answer other than 200.
    for (const auto* query : {"\"", "(", "*", "NEAR", "NEAR(", "river\"", "a OR", "AND NOT",
                              "col:umn", "^start", "\"unterminated", ")", "-", "{x}"}) {
        search(query, reader);
    }
    // "NEAR" is matched as an ordinary word in the document rather than treated as an operator.
    EXPECT_EQ(search("NEAR", reader).size(), 1u);  // a word like any other
    // A query of only spaces answers an empty list.
    EXPECT_TRUE(search("   ", reader).empty());
}

TEST_F(KnowledgeBasesTest, ARestartDuringIngestionFinishesEveryDocument) {
    // At 400 ms per stage three documents take well over a second, so the restart 100 ms later
    // lands mid-ingestion.
    set_pace(400);
    ASSERT_EQ(upload({{"one.md", "first"}, {"two.md", "second"}, {"three.md", "third"}}).status,
              201);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.restart();
    // The headers are renewed by signing in again after the restart; outsider is not used here, so
    // it is left as it was.
    admin = TestServer::bearer(server.sign_in("admin", kAdminPassword));
    reader = TestServer::bearer(server.sign_in("reader", "kb password"));
    // The pace is set again after the restart so the remaining work finishes quickly.
    set_pace(0);
    ASSERT_TRUE(settled());
    // Every document, including any caught mid-stage, must end ready and searchable.
    for (const auto& document : documents()) EXPECT_EQ(document["status"], "ready") << document;
    EXPECT_EQ(search("second", reader).size(), 1u);
}

TEST_F(KnowledgeBasesTest, OnlyReadersReadABase) {
    ASSERT_EQ(upload({{"secret.md", "classified words"}}).status, 201);
    ASSERT_TRUE(settled());
    const auto doc = documents()[0]["id"].get<std::string>();
    const std::string base = "/api/v1/kb/" + kb;
    struct Row {
        const char* method;
        std::string path;
    };
    const Row rows[] = {{"GET", base + "/folders"},
                        {"GET", base + "/documents"},
                        {"GET", base + "/documents/" + doc + "/download"},
                        {"POST", base + "/search"}};
    // send_json sends the same body to each route; only search reads it. Each refusal is 403 with
    // a text detail.
    for (const auto& row : rows) {
        const auto reply =
            server.send_json(row.method, row.path, {{"query", "classified"}}, outsider);
        EXPECT_EQ(reply.status, 403) << row.path;
        EXPECT_TRUE(reply.body["detail"].is_string()) << row.path;
    }
    // An unknown base answers 404 even to a user who could not read it.
    EXPECT_EQ(server.send("GET", "/api/v1/kb/no-such-base/folders", "", outsider).status, 404);
    EXPECT_TRUE(server.send("GET", "/api/v1/kb", "", outsider).body["items"].empty());
    // reader is on both bases' lists, so both are listed.
    EXPECT_EQ(server.send("GET", "/api/v1/kb", "", reader).body["items"].size(), 2u);
    EXPECT_EQ(server.send("GET", base + "/documents/" + doc + "/download", "", reader).text,
              "classified words");
    // The viewer serves the document to its readers only.
    EXPECT_EQ(server.send("GET", "/api/v1/preview/documents/" + doc, "", reader).status, 200);
    // The viewer answers 404, not 403, to someone who may not read the document.
    EXPECT_EQ(server.send("GET", "/api/v1/preview/documents/" + doc, "", outsider).status, 404);
    // Changing a base is for administrators.
    EXPECT_EQ(server.send_json("POST", admin_path(kb, "/folders"), {{"name", "X"}}, reader).status,
              403);
    // Readers lose access as soon as they are taken off the list.
    ASSERT_EQ(
        server.send_json("PUT", "/api/v1/_test/kb/" + kb + "/readers", {{"readers", json::array()}})
            .status,
        204);
    // Emptying the list through the test hook removes access at once for the next request.
    EXPECT_EQ(server.send("GET", base + "/folders", "", reader).status, 403);
}

// A role's knowledge grants, by base name ("Gone" names a base that does not exist), and what its
// holder then reaches of "Policies" and through the demo model's knowledge search.
struct GrantedBasesCase {
    // Case name, also used as the gtest parameter name, so it must be letters, digits and
    // underscores.
    std::string name;
    bool is_admin = false;
    std::vector<std::string> granted;
    // Names GET /kb answers, in order; this can differ from the order of granted.
    std::vector<std::string> listed;  // names GET /kb answers, in order
    int policies_status = 403;        // every read of "Policies"
    // Filenames the knowledge search cites in the chat, sorted so source order does not matter.
    std::vector<std::string> cited;   // files the knowledge search cites, sorted
};

// Lets gtest print a case by its name in failure messages.
std::ostream& operator<<(std::ostream& out, const GrantedBasesCase& row) {
    return out << row.name;
}

// Inherits KnowledgeBasesTest, so every case starts with the same users, bases and SetUp.
class KnowledgeGrants : public KnowledgeBasesTest,
                        public ::testing::WithParamInterface<GrantedBasesCase> {};

TEST_P(KnowledgeGrants, OpenExactlyTheGrantedBases) {
    const auto& row = GetParam();
    // Each base gets one document containing "classified", so a citation shows which bases the
    // search reached.
    ASSERT_EQ(upload({{"secret.md", "classified words"}}).status, 201);
    ASSERT_EQ(upload({{"other.md", "classified notes"}}, std::nullopt, other_kb).status, 201);
    ASSERT_TRUE(settled());
    // "Gone" maps to an id no base has; ids.at throws for any other name not in this map.
    const std::map<std::string, std::string> ids = {
        {"Policies", kb}, {"Other", other_kb}, {"Gone", "no-such-base"}};
    auto kb_ids = json::array();
    for (const auto& name : row.granted) kb_ids.push_back(ids.at(name));
    // The role grants the demo model and the kb_search tool, so the chat below can search only
    // what the role's kb_ids allow.
    const auto role = server.send_json("POST", "/api/v1/admin/roles",
                                       {{"name", "Granted"},
                                        {"is_admin", row.is_admin},
                                        {"kb_ids", kb_ids},
                                        {"model_ids", {"veyrak-demo"}},
                                        {"tool_names", {"kb_search"}}},
                                       admin);
    ASSERT_EQ(role.status, 201) << role.text;
    // The new user is not on any base's reader list, so whatever it reaches comes from the role.
    const auto user = server.send_json("POST", "/api/v1/admin/users",
                                       {{"username", "granted"},
                                        {"display_name", "Granted person"},
                                        {"password", "kb password"},
                                        {"role_id", role.body.value("id", "")},
                                        {"department_id", nullptr}},
                                       admin);
    ASSERT_EQ(user.status, 201) << user.text;
    const auto token = server.sign_in("granted", "kb password");
    const auto granted = TestServer::bearer(token);

    const auto bases = server.send("GET", "/api/v1/kb", "", granted);
    std::vector<std::string> listed;
    for (const auto& base : bases.body["items"]) listed.push_back(base.value("name", ""));
    EXPECT_EQ(listed, row.listed);

    // The id is read as "reader", who can always see "Policies", independent of the role under
    // test.
    const auto doc = documents()[0]["id"].get<std::string>();
    const std::string base = "/api/v1/kb/" + kb;
    // All four reads of "Policies" must answer the same expected status.
    for (const auto& [method, path] :
         {std::pair{"GET", base + "/folders"}, std::pair{"GET", base + "/documents"},
          std::pair{"GET", base + "/documents/" + doc + "/download"},
          std::pair{"POST", base + "/search"}}) {
        EXPECT_EQ(server.send_json(method, path, {{"query", "classified"}}, granted).status,
                  row.policies_status)
            << path;
    }
    // The viewer answers 404 wherever the reads were refused.
    EXPECT_EQ(server.send("GET", "/api/v1/preview/documents/" + doc, "", granted).status,
              row.policies_status == 200 ? 200 : 404);

    const auto conversation =
        server.send_json("POST", "/api/v1/conversations", json::object(), granted);
    const auto stream = stream_chat(server.port(), token,
                                    {{"conversation_id", conversation.body.value("id", "")},
                                     {"content", "Search classified"},
                                     {"model", "veyrak-demo"}});
    // Only "sources" events carry citations; their filenames are collected from every such event.
    std::vector<std::string> cited;
    for (const auto& event : stream.events()) {
        if (event.type != "sources") continue;
        for (const auto& source : event.data["items"])
            cited.push_back(source.value("filename", ""));
    }
    std::sort(cited.begin(), cited.end());
    EXPECT_EQ(cited, row.cited) << stream.text;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KnowledgeGrants,
    ::testing::Values(
        GrantedBasesCase{"nothing_granted", false, {}, {}, 403, {}},
        GrantedBasesCase{"this_base", false, {"Policies"}, {"Policies"}, 200, {"secret.md"}},
        GrantedBasesCase{"the_other_base", false, {"Other"}, {"Other"}, 403, {"other.md"}},
        GrantedBasesCase{"both_listed_in_creation_order",
                         false,
                         {"Other", "Policies"},
                         {"Policies", "Other"},
                         200,
                         {"other.md", "secret.md"}},
        GrantedBasesCase{"a_base_that_is_gone", false, {"Gone"}, {}, 403, {}},
        GrantedBasesCase{
            "administrator", true, {}, {"Policies", "Other"}, 200, {"other.md", "secret.md"}}),
    [](const ::testing::TestParamInfo<GrantedBasesCase>& info) { return info.param.name; });

TEST_F(KnowledgeBasesTest, DeletingADocumentTakesItsPassagesAndFile) {
    ASSERT_EQ(upload({{"gone.md", "vanishing words"}}).status, 201);
    ASSERT_TRUE(settled());
    const auto doc = documents()[0]["id"].get<std::string>();
    // The document belongs to kb, so deleting it through other_kb answers 404 and leaves it in
    // place.
    EXPECT_EQ(server.send("DELETE", admin_path(other_kb, "/documents/" + doc), "", admin).status,
              404);
    EXPECT_EQ(server.send("DELETE", admin_path(kb, "/documents/" + doc), "", admin).status, 204);
    EXPECT_TRUE(search("vanishing", reader).empty());
    // Deleting the last document also removes its stored file, leaving the knowledge data folder
    // empty.
    EXPECT_TRUE(std::filesystem::is_empty(server.data_folder() / "knowledge"));
    // Items[0] is "Policies", whose passages are gone with the document.
    EXPECT_EQ(server.send("GET", "/api/v1/kb", "", reader).body["items"][0]["chunk_count"], 0);
}

}  // namespace
}  // namespace veyrak::standin::testing
