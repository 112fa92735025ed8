// Projects through the API: who sees and changes a project, ids of another project or of a
// knowledge base refused in its tree, the delete cascade, sharing refused to non-administrators,
// and the demo model searching and quoting the project of its conversation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "chat_stream_client.hpp"
#include "knowledge_seed.hpp"
#include "store/database.hpp"

namespace veyrak::standin::testing {
namespace {

using nlohmann::json;

// Drives a running test server over HTTP to check project access, validation, folder trees,
// deletion, previews and the demo chat model. Before each test the ProjectsTest fixture signs in
// the administrator and creates two departments, four members and two projects. It keeps each
// member's bearer headers in users and their raw tokens in tokens, and its helpers wrap the routes
// the tests call. Most tests walk a table of rows under SCOPED_TRACE so that a failure names its
// case. Tests that count passages or search files first call settled, because files are still
// processed after the upload call returns.
constexpr const char* kPassword = "project password";

class ProjectsTest : public ::testing::Test {
  protected:
    // Runs in a fixed order: the administrator signs in first, because department, member and
    // create all send admin headers. The departments exist before the members placed in them. This
    // leaves owner and outsider in Ops, colleague in Risk and loner in no department.
    void SetUp() override {
        admin_token = server.sign_in("admin", kAdminPassword);
        admin = TestServer::bearer(admin_token);
        const auto risk = department("Risk");
        const auto ops = department("Ops");
        owner = member("owner", ops);
        colleague = member("colleague", risk);
        outsider = member("outsider", ops);
        loner = member("loner", std::nullopt);
        // Sets the test-only ingestion pace to 0 ms before any upload happens.
        set_pace(0);
        // personal belongs to owner and names no department, while shared is created by the
        // administrator for Risk. So colleague reads shared as a department member, and owner is a
        // member of another department for it.
        personal = create({{"name", "Owner's notes"}}, users.at("owner"));
        shared = create({{"name", "Risk desk"}, {"department_id", risk}}, admin);
    }

    // Creates a department as administrator and returns its id, or "" when the reply has no id.
    // EXPECT keeps SetUp running after a failure, and later calls then fail on the empty id.
    std::string department(const std::string& name) {
        const auto reply =
            server.send_json("POST", "/api/v1/admin/departments", {{"name", name}}, admin);
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    // Signs the new member in and keeps their headers under their name.
    httplib::Headers member(const std::string& name, const std::optional<std::string>& dept) {
        // Every member gets the same kPassword and starts with no department; the administrator's
        // PATCH places them only when dept is given.
        const auto made = server.create_user({{"username", name}, {"password", kPassword}});
        EXPECT_EQ(made.status, 201) << made.text;
        if (dept) {
            const auto placed =
                server.send_json("PATCH", "/api/v1/admin/users/" + made.body.value("id", ""),
                                 {{"department_id", *dept}}, admin);
            EXPECT_EQ(placed.status, 200) << placed.text;
        }
        // The raw token is kept beside the headers because stream_chat takes the token itself, not
        // headers.
        tokens[name] = server.sign_in(name, kPassword);
        users[name] = TestServer::bearer(tokens[name]);
        return users[name];
    }

    // A failed ASSERT_EQ here returns only from set_pace, because gtest's fatal assertions leave
    // just the current function; SetUp itself keeps running.
    void set_pace(int ms) {
        ASSERT_EQ(server.send_json("PUT", "/api/v1/_test/ingestion", {{"pace_ms", ms}}).status,
                  204);
    }

    // Returns the new project's id, or "" after recording a non-fatal failure when the reply is
    // not 201.
    std::string create(const json& body, const httplib::Headers& who) {
        const auto reply = server.send_json("POST", "/api/v1/projects", body, who);
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    // Builds a project route, e.g. path("p1", "/files") gives "/api/v1/projects/p1/files"; an
    // empty rest gives the project itself.
    static std::string path(const std::string& project, const std::string& rest = "") {
        return "/api/v1/projects/" + project + rest;
    }

    // Sends each file as two multipart parts: a files[] part carrying the last path segment as
    // filename, and a paths[] part carrying the whole relative path. For example,
    // "Docs/Inner/b.md" goes up as filename "b.md" with path "Docs/Inner/b.md". When root is
    // given, a root_folder_id field is added so the upload lands under that folder.
    Reply upload(const std::string& project, const std::vector<Upload>& files,
                 const httplib::Headers& who, const std::optional<std::string>& root = {}) {
        std::vector<FormPart> parts;
        for (const auto& file : files) {
            // A path without a slash is its own filename.
            const auto slash = file.path.find_last_of('/');
            parts.push_back({"files[]",
                             slash == std::string::npos ? file.path : file.path.substr(slash + 1),
                             "text/markdown", file.content});
            parts.push_back({"paths[]", "", "", file.path, true});
        }
        if (root) parts.push_back({"root_folder_id", "", "", *root, true});
        return server.send("POST", path(project, "/files"), multipart(parts), form_headers(who));
    }

    // Always creates the folder as administrator, whoever owns the project; the default null
    // parent puts it at the top level.
    std::string folder(const std::string& project, const std::string& name,
                       const json& parent = nullptr) {
        const auto reply = server.send_json("POST", path(project, "/folders"),
                                            {{"name", name}, {"parent_id", parent}}, admin);
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    json record(const std::string& project) {
        // Reads as administrator so that the caller's own access never limits the lookup; the
        // status is not checked.
        return server.send("GET", path(project), "", admin).body;
    }

    // Returns the id of the first file in the project record whose filename matches. If none
    // matches, it records a non-fatal failure and returns "" so the test can go on.
    std::string file_id(const std::string& project, const std::string& filename) {
        const auto files = record(project)["files"];
        for (const auto& file : files) {
            if (file["filename"] == filename) return file["id"];
        }
        ADD_FAILURE() << filename << " is not in " << project;
        return "";
    }

    // Waits until every file of the project reached a terminal status.
    bool settled(const std::string& project) {
        // Polls every 20 ms for at most 15 s and returns false on timeout; callers wrap it in
        // ASSERT_TRUE. Any status other than queued, parsing or embedding counts as settled, and a
        // project with no files settles at once.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < until) {
            const auto files = record(project)["files"];
            if (std::none_of(files.begin(), files.end(), [](const json& file) {
                    const auto status = file["status"].get<std::string>();
                    return status == "queued" || status == "parsing" || status == "embedding";
                })) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Opens a conversation filed under the project as the given caller and returns its id, or ""
    // when creation fails.
    std::string conversation(const std::string& project, const httplib::Headers& who) {
        const auto reply =
            server.send_json("POST", "/api/v1/conversations", {{"project_id", project}}, who);
        EXPECT_EQ(reply.status, 201) << reply.text;
        return reply.body.value("id", "");
    }

    // Opens the server's database file directly on each call, binds value to the first
    // placeholder, steps once and reads column 0. It therefore expects a query, such as SELECT
    // COUNT(*), that returns exactly one row.
    std::int64_t count(const std::string& sql, const std::string& value) {
        Database database(server.data_folder() / "standin.db");
        auto statement = database.connection().prepare(sql);
        statement.bind(1, value);
        statement.step();
        return statement.integer(0);
    }

    TestServer server;
    std::string admin_token;
    // The member headers are the same values that member stored in users; the administrator's are
    // kept only here.
    httplib::Headers admin, owner, colleague, outsider, loner;
    std::map<std::string, httplib::Headers> users;
    std::map<std::string, std::string> tokens;
    // Ids of the two projects created in SetUp.
    std::string personal, shared;
};

TEST_F(ProjectsTest, EachCallerSeesAndChangesWhatTheirPlaceAllows) {
    // Each project gets one file before the table runs, so every row has a file to move.
    ASSERT_EQ(upload(personal, {{"mine.md", "owner text"}}, owner).status, 201);
    ASSERT_EQ(upload(shared, {{"desk.md", "desk text"}}, admin).status, 201);
    // Each field holds the expected HTTP status, or the expected listing, for one kind of
    // operation.
    struct Row {
        const char* who;
        const std::string* project;
        int read;          // GET of the project, of its folders and of its files
        bool listed;       // among the caller's GET /projects
        int chat;          // POST /conversations naming it
        int add;           // upload and folder creation
        int change;        // instructions, file delete, move
        const char* name;  // of the row, for failures
    };
    // The rows show the split between reading and changing: colleague, as a Risk member, may read
    // shared, chat in it and add to it, but gets 403 on changing it. The owner of personal and the
    // administrator may do everything.
    const Row rows[] = {
        {"owner", &personal, 200, true, 201, 201, 200, "owner of a personal project"},
        {"colleague", &personal, 403, false, 403, 403, 403, "another user, personal project"},
        {"admin", &personal, 200, true, 201, 201, 200, "administrator, personal project"},
        {"colleague", &shared, 200, true, 201, 201, 403, "member of the shared department"},
        {"owner", &shared, 403, false, 403, 403, 403, "member of another department"},
        {"loner", &shared, 403, false, 403, 403, 403, "user without a department"},
        {"admin", &shared, 200, true, 201, 201, 200, "administrator, shared project"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // "admin" has no entry in users, so it is taken from the fixture field.
        const auto who = std::string(row.who) == "admin" ? admin : users.at(row.who);
        const auto& project = *row.project;
        const auto detail = server.send("GET", path(project), "", who);
        EXPECT_EQ(detail.status, row.read) << detail.text;
        // Every refusal must explain itself in a non-empty detail.
        if (row.read != 200) {
            EXPECT_FALSE(detail.body.value("detail", "").empty());
        }
        EXPECT_EQ(server.send("GET", path(project, "/folders"), "", who).status, row.read);
        EXPECT_EQ(server.send("GET", path(project, "/files"), "", who).status, row.read);
        const auto listed = server.send("GET", "/api/v1/projects", "", who).body["items"];
        EXPECT_EQ(std::any_of(listed.begin(), listed.end(),
                              [&](const json& item) { return item["id"] == project; }),
                  row.listed);
        EXPECT_EQ(server.send_json("POST", "/api/v1/conversations", {{"project_id", project}}, who)
                      .status,
                  row.chat);
        // Each caller uploads a file named after themselves, so accepted uploads never collide by
        // name.
        const auto added = upload(project, {{std::string(row.who) + ".md", "added"}}, who);
        EXPECT_EQ(added.status, row.add) << added.text;
        EXPECT_EQ(
            server
                .send_json("POST", path(project, "/folders"),
                           {{"name", std::string("by ") + row.who}, {"parent_id", nullptr}}, who)
                .status,
            row.add);
        const auto instructions = server.send_json(
            "PATCH", path(project), {{"instructions", std::string("set by ") + row.who}}, who);
        EXPECT_EQ(instructions.status, row.change) << instructions.text;
        if (row.change != 200) {
            EXPECT_FALSE(instructions.body.value("detail", "").empty());
        }
        // Moves the file seeded before the loop to the top level; the caller's own upload may not
        // exist.
        const auto target = file_id(project, project == personal ? "mine.md" : "desk.md");
        EXPECT_EQ(server
                      .send_json("POST", path(project, "/move"),
                                 {{"folder_ids", json::array()},
                                  {"file_ids", {target}},
                                  {"target_folder_id", nullptr}},
                                 who)
                      .status,
                  row.change);
    }
    // Only those who manage a project may remove its files or the project itself.
    const auto desk = file_id(shared, "desk.md");
    // colleague, who may add to shared, still cannot delete its files or the project, while the
    // administrator can.
    EXPECT_EQ(server.send("DELETE", path(shared, "/files/" + desk), "", colleague).status, 403);
    EXPECT_EQ(server.send("DELETE", path(shared), "", colleague).status, 403);
    EXPECT_EQ(server.send("DELETE", path(shared, "/files/" + desk), "", admin).status, 204);
    EXPECT_EQ(server.send("DELETE", path(personal), "", colleague).status, 403);
    EXPECT_EQ(server.send("DELETE", path(personal), "", owner).status, 204);
    // After deletion the owner gets 404 rather than 403, so the project is gone and not merely
    // hidden.
    EXPECT_EQ(server.send("GET", path(personal), "", owner).status, 404);
}

TEST_F(ProjectsTest, CreationValidatesAndSharingIsForAdministrators) {
    struct Row {
        const char* name;
        const char* who;
        json body;
        int status;
        bool shared;  // of a created project
    };
    // Takes the Risk department's id from the shared project, so the rows name a department that
    // exists.
    const auto risk = record(shared)["department_id"];
    // The rows show that a member may send department_id null but not a real department, and that
    // an unknown department gives 422. "  Plans  " is accepted, which shows names are trimmed,
    // while a name of only whitespace or of 201 characters is refused.
    const Row rows[] = {
        {"member, personal", "owner", {{"name", "  Plans  "}}, 201, false},
        {"member naming a department",
         "owner",
         {{"name", "Plans"}, {"department_id", risk}},
         403,
         false},
        {"member, department null",
         "owner",
         {{"name", "Plans"}, {"department_id", nullptr}},
         201,
         false},
        {"administrator sharing", "admin", {{"name", "Plans"}, {"department_id", risk}}, 201, true},
        {"unknown department",
         "admin",
         {{"name", "Plans"}, {"department_id", "nowhere"}},
         422,
         false},
        {"blank name", "owner", {{"name", " \t "}}, 422, false},
        {"missing name", "owner", {{"description", "x"}}, 422, false},
        {"name of another type", "owner", {{"name", 5}}, 422, false},
        {"overlong name", "owner", {{"name", std::string(201, 'n')}}, 422, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto who = std::string(row.who) == "admin" ? admin : users.at(row.who);
        const auto reply = server.send_json("POST", "/api/v1/projects", row.body, who);
        EXPECT_EQ(reply.status, row.status) << reply.text;
        // Each refusal must carry a detail key; continue skips the checks meant for created
        // projects.
        if (reply.status != 201) {
            EXPECT_TRUE(reply.body.contains("detail")) << reply.text;
            continue;
        }
        // Every accepted row names Plans, so the untrimmed row must come back as exactly "Plans".
        EXPECT_EQ(reply.body["name"], "Plans");
        EXPECT_EQ(reply.body["is_shared"], row.shared);
        // A project that is not shared reports a null department, even when the request sent null
        // explicitly.
        EXPECT_EQ(reply.body["department_id"], row.shared ? risk : json(nullptr));
        EXPECT_EQ(reply.body["files"], json::array());
        EXPECT_EQ(reply.body["file_count"], 0);
        EXPECT_EQ(reply.body["instructions"], "");
    }
}

TEST_F(ProjectsTest, IdsOfAnotherCollectionAreRefusedInTheTree) {
    // other also belongs to owner, so the refusals below follow from which collection an id
    // belongs to, not from who owns it.
    const auto other = create({{"name", "Other"}}, owner);
    const auto own_folder = folder(personal, "Own");
    const auto foreign_folder = folder(other, "Foreign");
    ASSERT_EQ(upload(personal, {{"own.md", "own"}}, owner).status, 201);
    // foreign.md is uploaded under foreign_folder through root_folder_id, which the checks after
    // the table rely on.
    ASSERT_EQ(upload(other, {{"foreign.md", "foreign"}}, owner, foreign_folder).status, 201);
    const auto own_file = file_id(personal, "own.md");
    const auto foreign_file = file_id(other, "foreign.md");
    const auto kb = seed_base(server, "Library", {"owner"});
    const auto none = json::array();
    struct Row {
        const char* name;
        const char* method;
        std::string address;
        json body;
        int status;
    };
    // Each row uses an id from other or from the knowledge base in a route of a different
    // collection, and each expects 404. The mixed row expects the whole request to be refused, not
    // just its foreign part.
    const Row rows[] = {
        {"foreign folder moved",
         "POST",
         path(personal, "/move"),
         {{"folder_ids", {foreign_folder}}, {"file_ids", none}, {"target_folder_id", nullptr}},
         404},
        {"foreign file moved",
         "POST",
         path(personal, "/move"),
         {{"folder_ids", none}, {"file_ids", {foreign_file}}, {"target_folder_id", nullptr}},
         404},
        {"foreign target",
         "POST",
         path(personal, "/move"),
         {{"folder_ids", {own_folder}},
          {"file_ids", {own_file}},
          {"target_folder_id", foreign_folder}},
         404},
        {"own file with a foreign one",
         "POST",
         path(personal, "/move"),
         {{"folder_ids", none},
          {"file_ids", {own_file, foreign_file}},
          {"target_folder_id", own_folder}},
         404},
        {"foreign file deleted", "DELETE", path(personal, "/files/" + foreign_file), nullptr, 404},
        {"foreign folder deleted", "DELETE",
         path(personal, "/folders/" + foreign_folder + "?mode=cascade"), nullptr, 404},
        {"foreign folder renamed",
         "PATCH",
         path(personal, "/folders/" + foreign_folder),
         {{"name", "Taken over"}},
         404},
        {"foreign parent",
         "POST",
         path(personal, "/folders"),
         {{"name", "Child"}, {"parent_id", foreign_folder}},
         404},
        {"foreign file downloaded", "GET", path(personal, "/files/" + foreign_file + "/download"),
         nullptr, 404},
        {"knowledge base as a project", "GET", path(kb), nullptr, 404},
        {"knowledge base's tree as a project's", "GET", path(kb, "/folders"), nullptr, 404},
        {"project as a knowledge base", "GET", "/api/v1/kb/" + personal + "/folders", nullptr, 404},
        {"project file through the knowledge base routes", "DELETE",
         "/api/v1/admin/kb/" + personal + "/documents/" + own_file, nullptr, 404},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Rows without a body are sent empty, the rest as JSON, and every row is sent as
        // administrator. So the 404 comes from the id not belonging to that collection, not from a
        // lack of access.
        const auto reply = row.body.is_null()
                               ? server.send(row.method, row.address, "", admin)
                               : server.send_json(row.method, row.address, row.body, admin);
        EXPECT_EQ(reply.status, row.status) << reply.text;
    }
    // Nothing moved or went: all or nothing.
    const auto foreign = record(other);
    // The foreign file is still in its folder, and that folder keeps its name and its one file.
    ASSERT_EQ(foreign["files"].size(), 1u);
    EXPECT_EQ(foreign["files"][0]["folder_id"], foreign_folder);
    const auto folders = server.send("GET", path(other, "/folders"), "", owner).body["items"];
    ASSERT_EQ(folders.size(), 1u);
    EXPECT_EQ(folders[0]["name"], "Foreign");
    EXPECT_EQ(folders[0]["file_count"], 1);
    // personal holds only own.md, which stays at the top level: the mixed move did not put it into
    // own_folder.
    EXPECT_EQ(record(personal)["files"][0]["folder_id"], nullptr);
    // Project collections are no knowledge bases, not even to an administrator.
    const auto bases = server.send("GET", "/api/v1/kb", "", admin).body["items"];
    ASSERT_EQ(bases.size(), 1u);  // the library seeded above
    for (const auto& base : bases) {
        EXPECT_NE(base["id"], personal);
        EXPECT_NE(base["id"], other);
    }
}

TEST_F(ProjectsTest, TreeAnswersUseTheWordsOfFiles) {
    // Inner sits inside Docs, so Docs has one nested folder before the upload.
    const auto docs = folder(personal, "Docs");
    const auto inner = folder(personal, "Inner", docs);
    // The upload paths put a.md in Docs, b.md in Inner and top.md at the top level, as the
    // listings below confirm.
    ASSERT_EQ(
        upload(personal, {{"Docs/a.md", "a"}, {"Docs/Inner/b.md", "b"}, {"top.md", "t"}}, owner)
            .status,
        201);
    const auto top = server.send("GET", path(personal, "/files"), "", owner).body["items"];
    ASSERT_EQ(top.size(), 1u);  // no folder_id: the top level only
    EXPECT_EQ(top[0]["filename"], "top.md");
    const auto in_docs =
        server.send("GET", path(personal, "/files?folder_id=" + docs), "", owner).body["items"];
    ASSERT_EQ(in_docs.size(), 1u);
    EXPECT_EQ(in_docs[0]["filename"], "a.md");
    const auto folders = server.send("GET", path(personal, "/folders"), "", owner).body["items"];
    // For Docs, file_count counts only a.md, while total_file_count also counts b.md in Inner: 1
    // and 2.
    for (const auto& item : folders) {
        if (item["id"] == docs) {
            EXPECT_EQ(item["file_count"], 1);
            EXPECT_EQ(item["total_file_count"], 2);
        }
    }
    // Moves Inner and top.md to the top level, reported as one folder and one file. Afterwards
    // Docs holds only a.md, and Inner holds b.md.
    const auto moved = server.send_json("POST", path(personal, "/move"),
                                        {{"folder_ids", {inner}},
                                         {"file_ids", {file_id(personal, "top.md")}},
                                         {"target_folder_id", nullptr}},
                                        owner);
    EXPECT_EQ(moved.body, json({{"moved_folders", 1}, {"moved_files", 1}}));
    // Deleting Docs with reparent moves its one file, a.md, up a level. No folders move, because
    // Inner already left Docs.
    const auto reparented =
        server.send("DELETE", path(personal, "/folders/" + docs + "?mode=reparent"), "", owner);
    EXPECT_EQ(reparented.body, json({{"moved_folders", 0}, {"moved_files", 1}}));
    // Deleting Inner with cascade removes it together with b.md.
    const auto cascaded =
        server.send("DELETE", path(personal, "/folders/" + inner + "?mode=cascade"), "", owner);
    EXPECT_EQ(cascaded.body, json({{"deleted_folders", 1}, {"deleted_files", 1}}));
    // a.md and top.md remain, which gives 2.
    EXPECT_EQ(record(personal)["file_count"], 2);
}

TEST_F(ProjectsTest, DeletingAProjectTakesItsFilesAndUnfilesItsConversations) {
    // A second project shows that the delete spares what is not in the deleted project.
    const auto keep = create({{"name", "Kept"}}, owner);
    const auto docs = folder(personal, "Docs");
    ASSERT_EQ(
        upload(personal, {{"Docs/gone.md", "vanishing words"}, {"top.md", "more words"}}, owner)
            .status,
        201);
    ASSERT_EQ(upload(keep, {{"kept.md", "staying words"}}, owner).status, 201);
    // Passages exist only once the files are processed, so both projects must settle before
    // counting.
    ASSERT_TRUE(settled(personal));
    ASSERT_TRUE(settled(keep));
    const auto chat = conversation(personal, owner);
    const auto other_chat = conversation(keep, owner);
    // Counts the entries in the knowledge folder: one per uploaded file here, so 3 before the
    // delete and 1, for kept.md, afterwards.
    const auto stored_before =
        std::distance(std::filesystem::directory_iterator(server.data_folder() / "knowledge"), {});
    ASSERT_EQ(stored_before, 3);
    ASSERT_GT(count("SELECT COUNT(*) FROM kb_chunks WHERE kb_id = ?", personal), 0);

    EXPECT_EQ(server.send("DELETE", path(personal), "", owner).status, 204);

    struct Left {
        const char* what;
        const char* sql;
        std::string value;
        std::int64_t expected;
    };
    // The deleted project's passages, files, folders and collection row drop to 0, and keep still
    // has its 1 passage. The conversation row survives, but no conversation stays filed under the
    // deleted project.
    const Left left[] = {
        {"passages", "SELECT COUNT(*) FROM kb_chunks WHERE kb_id = ?", personal, 0},
        {"files", "SELECT COUNT(*) FROM kb_documents WHERE kb_id = ?", personal, 0},
        {"folders", "SELECT COUNT(*) FROM kb_folders WHERE kb_id = ?", personal, 0},
        {"collection", "SELECT COUNT(*) FROM knowledge_bases WHERE id = ?", personal, 0},
        {"the other project's passages", "SELECT COUNT(*) FROM kb_chunks WHERE kb_id = ?", keep, 1},
        {"conversations still filed", "SELECT COUNT(*) FROM conversations WHERE project_id = ?",
         personal, 0},
        {"the conversation", "SELECT COUNT(*) FROM conversations WHERE id = ?", chat, 1},
        {"the other project's conversation",
         "SELECT COUNT(*) FROM conversations WHERE project_id = ?", keep, 1},
    };
    for (const auto& row : left) {
        EXPECT_EQ(count(row.sql, row.value), row.expected) << row.what;
    }
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(server.data_folder() / "knowledge"), {}),
        1);
    // The conversation still opens and now reports no project.
    const auto unfiled = server.send("GET", "/api/v1/conversations/" + chat, "", owner);
    EXPECT_EQ(unfiled.status, 200);
    EXPECT_EQ(unfiled.body["project_id"], nullptr);
    EXPECT_EQ(
        server.send("GET", "/api/v1/conversations/" + other_chat, "", owner).body["project_id"],
        keep);
    // The deleted project's tree answers 404 as well.
    EXPECT_EQ(server.send("GET", path(personal, "/folders"), "", owner).status, 404);
    (void)docs;
}

TEST_F(ProjectsTest, TheDemoModelSearchesOnlyItsProjectAndQuotesItsInstructions) {
    // other holds the file that repeats "remote work" most, so finding it would show the search
    // left the conversation's project.
    const auto other = create({{"name", "Other"}}, owner);
    const auto guides = folder(personal, "Guides");
    // both.md holds both query words, one.md only "remote" and unrelated.md neither, which leads
    // to two sources with both.md first.
    ASSERT_EQ(upload(personal,
                     {{"Guides/both.md", "remote remote work and more work"},
                      {"one.md", "remote only"},
                      {"unrelated.md", "nothing to see"}},
                     owner)
                  .status,
              201);
    ASSERT_EQ(
        upload(other, {{"elsewhere.md", "remote work remote work remote work"}}, owner).status,
        201);
    ASSERT_TRUE(settled(personal));
    ASSERT_TRUE(settled(other));
    // The instructions carry outer spaces and two lines; the later quote shows them trimmed.
    ASSERT_EQ(
        server
            .send_json("PATCH", path(personal),
                       {{"instructions", "  Answer in two sentences.\nCite the file.  "}}, owner)
            .status,
        200);

    const auto chat = conversation(personal, owner);
    const auto stream = stream_chat(server.port(), tokens.at("owner"),
                                    {{"conversation_id", chat}, {"content", "remote work"}});
    EXPECT_TRUE(stream.ended);
    const auto types = stream.event_types();
    // A reply in a project conversation must open with these five events in this order, before any
    // further events.
    const std::vector<std::string> expected_start = {"message_start", "tool_call_start",
                                                     "tool_call_end", "sources", "text_delta"};
    ASSERT_GE(types.size(), expected_start.size());
    EXPECT_TRUE(std::equal(expected_start.begin(), expected_start.end(), types.begin()));
    json sources;
    std::string tool;
    // If an event type repeats, the last one wins.
    for (const auto& event : stream.events()) {
        if (event.type == "sources") sources = event.data["items"];
        if (event.type == "tool_call_start") tool = event.data.value("name", "");
    }
    EXPECT_EQ(tool, "project_search");
    // Exactly two sources: unrelated.md matches no word, and elsewhere.md belongs to another
    // project.
    ASSERT_EQ(sources.size(), 2u) << sources.dump();
    EXPECT_EQ(sources[0]["filename"], "both.md");
    EXPECT_EQ(sources[0]["document_id"], file_id(personal, "both.md"));
    // A source's path is its folder path, "Guides" here and "" for a top-level file; markdown
    // files carry no page.
    EXPECT_EQ(sources[0]["path"], "Guides");
    EXPECT_TRUE(sources[0]["page"].is_null());
    EXPECT_EQ(sources[1]["filename"], "one.md");
    EXPECT_EQ(sources[1]["path"], "");
    EXPECT_GT(sources[0]["score"].get<double>(), sources[1]["score"].get<double>());
    const auto text = stream.answer_text();
    // The answer links the best file as a markdown link named after its filename.
    EXPECT_NE(text.find("[both.md](both.md)"), std::string::npos) << text;

    // The second question goes to the same conversation, which is still filed under personal.
    const auto asked =
        stream_chat(server.port(), tokens.at("owner"),
                    {{"conversation_id", chat}, {"content", "What are your instructions?"}});
    // Each instruction line is quoted with a "> " prefix, after the outer spaces were trimmed.
    EXPECT_NE(asked.answer_text().find("> Answer in two sentences.\n> Cite the file."),
              std::string::npos)
        << asked.answer_text();

    // Outside any project the same question searches no project files.
    const auto plain = server.send_json("POST", "/api/v1/conversations", json::object(), owner);
    const auto outside =
        stream_chat(server.port(), tokens.at("owner"),
                    {{"conversation_id", plain.body["id"]}, {"content", "remote work"}});
    const auto outside_types = outside.event_types();
    // Without a project, the reply has no sources event at all.
    EXPECT_EQ(std::count(outside_types.begin(), outside_types.end(), "sources"), 0);
    EXPECT_EQ(outside.answer_text().find("both.md"), std::string::npos);
    (void)guides;
}

TEST_F(ProjectsTest, ProjectFilesOpenInTheViewerForThoseWhoReadTheProject) {
    ASSERT_EQ(upload(shared, {{"desk.md", "# Desk\n\nnotes"}}, admin).status, 201);
    const auto desk = file_id(shared, "desk.md");
    struct Row {
        const char* who;
        int status;
    };
    // colleague belongs to Risk and may read shared; owner, from Ops, and loner, with no
    // department, may not.
    const Row rows[] = {{"colleague", 200}, {"owner", 404}, {"loner", 404}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.who);
        const auto reply =
            server.send("GET", "/api/v1/preview/project-files/" + desk, "", users.at(row.who));
        EXPECT_EQ(reply.status, row.status) << reply.text;
        const auto download =
            server.send("GET", path(shared, "/files/" + desk + "/download"), "", users.at(row.who));
        // The preview answers 404 to those who may not read, but the project's download route
        // answers 403.
        EXPECT_EQ(download.status, row.status == 200 ? 200 : 403);
        if (row.status == 200) {
            // The download returns the uploaded markdown unchanged.
            EXPECT_EQ(download.text, "# Desk\n\nnotes");
        }
    }
    // A project file is no knowledge-base document.
    EXPECT_EQ(server.send("GET", "/api/v1/preview/documents/" + desk, "", admin).status, 404);
}

}  // namespace
}  // namespace veyrak::standin::testing
