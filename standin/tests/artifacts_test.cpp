// Artifacts over real HTTP: what the demo model's tool makes, the owner's routes, the sharing
// changes a PATCH accepts and refuses, and who the public link opens for.
#include <gtest/gtest.h>

#include "artifact_fixture.hpp"

namespace veyrak::standin::testing {
namespace {

// Shares one ArtifactWorld among a suite's tests, since making the artifact costs seconds. gtest
// calls SetUpTestSuite and TearDownTestSuite through inheritance, so ArtifactPatch and ShareAccess
// each build and drop their own world. Within one suite every test meets the same artifact, so
// sharing, expiry, settings and clock changes made by one test are what the next one finds.
class ArtifactSuite : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { world = std::make_unique<ArtifactWorld>(); }
    static void TearDownTestSuite() { world.reset(); }
    static inline std::unique_ptr<ArtifactWorld> world;
};

// Expects the artifact as the tool made it: private, with no expiry and no public base address, so
// share_url is null. The settings test below ends on an empty address, which again gives null.
TEST_F(ArtifactSuite, ThePageToolMakesAnArtifactItsOwnerAloneReaches) {
    const auto& artifact = world->artifact;
    const auto id = artifact.value("artifact_id", std::string());
    // ASSERT stops here because every later path is built from this id.
    ASSERT_FALSE(id.empty()) << artifact.dump();
    EXPECT_TRUE(json_contains(artifact, {{"title", "Overview page"},
                                         {"kind", "html"},
                                         {"version", 1},
                                         {"view", {{"source", "artifacts"}, {"id", id}}},
                                         {"download_url", "/api/v1/artifacts/" + id + "/download"},
                                         {"share_url", nullptr},
                                         {"visibility", "private"},
                                         {"expires_at", nullptr}}))
        << artifact.dump();
    // share_path is present even while the artifact is private and share_url is null; only its
    // prefix is fixed.
    EXPECT_TRUE(artifact.value("share_path", std::string()).starts_with("/api/v1/share/"));

    const auto read = world->as(world->owner, "GET", world->artifact_path());
    EXPECT_EQ(read.status, 200);
    // The stored record must equal, field for field, the result the tool call sent in the stream.
    EXPECT_EQ(read.body, artifact);

    const auto download = world->as(world->owner, "GET", world->artifact_path() + "/download");
    EXPECT_EQ(download.status, 200);
    EXPECT_NE(download.text.find("<h1>Overview</h1>"), std::string::npos) << download.text;
    EXPECT_NE(download.text.find("<strong>Make a page about onboarding</strong>"),
              std::string::npos);
    // The download name is the title plus .html: "Overview page" becomes "Overview page.html".
    EXPECT_EQ(download.header("Content-Disposition"),
              "attachment; filename=\"Overview page.html\"");
    EXPECT_EQ(download.header("X-Content-Type-Options"), "nosniff");

    // Each owner route is retried with the other member's token; the GET and POST rows carry a
    // null body, so as() sends them with no JSON body.
    for (const auto& [method, suffix, body] :
         {std::tuple{"GET", "", nlohmann::json()},
          std::tuple{"PATCH", "", nlohmann::json{{"visibility", "link"}}},
          std::tuple{"POST", "/rotate-link", nlohmann::json()},
          std::tuple{"GET", "/download", nlohmann::json()}}) {
        const auto refused = world->as(world->other, method, world->artifact_path() + suffix, body);
        EXPECT_EQ(refused.status, 404) << method << suffix << " " << refused.text;
        // Every route answers alike, 404 with the same detail, rather than a distinct refusal.
        EXPECT_EQ(refused.body.value("detail", ""), "Artifact not found");
    }
    // Read again after the loop, so a refused PATCH or link reset that still took effect would
    // show here.
    EXPECT_EQ(world->as(world->owner, "GET", world->artifact_path()).body, artifact)
        << "another user's requests changed nothing";
}

TEST_F(ArtifactSuite, TheViewerShowsTheArtifactToItsOwnerOnly) {
    const auto id = world->artifact.value("artifact_id", std::string());
    const auto preview = world->as(world->owner, "GET", "/api/v1/preview/artifacts/" + id);
    EXPECT_EQ(preview.status, 200) << preview.text;
    EXPECT_TRUE(json_contains(
        preview.body,
        {{"kind", "html"}, {"title", "Overview page"}, {"filename", "Overview page.html"}}))
        << preview.text;
    const auto raw = world->as(world->owner, "GET", "/api/v1/preview/artifacts/" + id + "/raw");
    // The viewer's raw route must give the same bytes as the download.
    EXPECT_EQ(raw.text, world->as(world->owner, "GET", world->artifact_path() + "/download").text);
    for (const auto* suffix : {"", "/raw"}) {
        EXPECT_EQ(world->as(world->other, "GET", "/api/v1/preview/artifacts/" + id + suffix).status,
                  404);
    }
}

TEST_F(ArtifactSuite, TheCompleteLinkIsKnownOnlyWithAPublicAddress) {
    for (const auto& [configured, expected] :
         {std::pair{"https://ai.example.org/", "https://ai.example.org"},
          std::pair{"https://ai.example.org/veyrak", "https://ai.example.org/veyrak"},
          std::pair{"", ""}}) {
        ASSERT_EQ(
            world->server
                .send_json("PATCH", "/api/v1/_test/settings", {{"public_base_url", configured}})
                .status,
            200);
        const auto record = world->as(world->owner, "GET", world->artifact_path()).body;
        const auto path = record.value("share_path", std::string());
        // expected is a C string, so it is wrapped to test for emptiness; expected + path joins it
        // onto the std::string path.
        const auto url = std::string(expected).empty() ? nlohmann::json(nullptr)
                                                       : nlohmann::json(expected + path);
        EXPECT_EQ(record["share_url"], url) << configured;
    }
}

// One PATCH row; the body is kept as raw text so malformed JSON can be sent.
struct PatchCase {
    std::string name;
    nlohmann::json before;  // applied first when not null
    std::string body;
    int status;
    nlohmann::json expected;  // a subset of the answer (or, for refusals, of the 422 list)
};

void PrintTo(const PatchCase& row, std::ostream* out) {
    *out << row.name;
}

class ArtifactPatch : public ArtifactSuite, public ::testing::WithParamInterface<PatchCase> {};

// Every row first resets the shared artifact to private with no expiry, because the rows run on
// one artifact and earlier rows leave their changes behind.
TEST_P(ArtifactPatch, SharingChanges) {
    const auto& row = GetParam();
    ASSERT_EQ(world
                  ->as(world->owner, "PATCH", world->artifact_path(),
                       {{"visibility", "private"}, {"expires_at", nullptr}})
                  .status,
              200);
    if (!row.before.is_null()) {
        ASSERT_EQ(world->as(world->owner, "PATCH", world->artifact_path(), row.before).status, 200);
    }
    // Taken after the preparation, so a refused row can be shown to have left every field as it
    // was.
    const auto before = world->as(world->owner, "GET", world->artifact_path()).body;
    // send takes the body as text, whereas as() needs parsed JSON, which the not_json row cannot
    // supply.
    const auto reply = world->server.send("PATCH", world->artifact_path(), row.body,
                                          TestServer::bearer(world->owner));
    EXPECT_EQ(reply.status, row.status) << reply.text;
    EXPECT_TRUE(json_contains(reply.body, row.expected))
        << "answer " << reply.text << "\nlacks " << row.expected.dump();
    // Only refusals are compared with the snapshot; a 200 row's change is checked through
    // expected.
    if (row.status != 200) {
        EXPECT_EQ(world->as(world->owner, "GET", world->artifact_path()).body, before)
            << "a refused change left the artifact as it was";
    }
}

// Builds {"detail":[{"loc":["body",field]}]}, the part of a 422 answer that names the refused
// field.
nlohmann::json refused(const std::string& field) {
    return {{"detail", {{{"loc", {"body", field}}}}}};
}

// Expiry rows, worked: 05:04:05+02:00 is 03:04:05 UTC; 22:04-0530 on the 1st is 03:34:00 on the
// 2nd, seconds taken as zero; a fraction of .5678 comes back as .567, cut rather than rounded. A
// past expiry is accepted, an empty string refused, and one bad field refuses the whole body. Text
// that is not JSON, or JSON that is not an object, is 400 rather than 422.
INSTANTIATE_TEST_SUITE_P(
    Rows, ArtifactPatch,
    ::testing::Values(
        PatchCase{"to_link", nullptr, R"({"visibility":"link"})", 200, {{"visibility", "link"}}},
        PatchCase{"to_internal",
                  nullptr,
                  R"({"visibility":"internal"})",
                  200,
                  {{"visibility", "internal"}}},
        PatchCase{"back_to_private",
                  {{"visibility", "link"}},
                  R"({"visibility":"private"})",
                  200,
                  {{"visibility", "private"}}},
        PatchCase{"unknown_visibility", nullptr, R"({"visibility":"public"})", 422,
                  refused("visibility")},
        PatchCase{"visibility_in_capitals", nullptr, R"({"visibility":"LINK"})", 422,
                  refused("visibility")},
        PatchCase{"visibility_not_text", nullptr, R"({"visibility":1})", 422,
                  refused("visibility")},
        PatchCase{"visibility_null", nullptr, R"({"visibility":null})", 422, refused("visibility")},
        PatchCase{"expiry_in_utc",
                  nullptr,
                  R"({"expires_at":"2030-01-02T03:04:05Z"})",
                  200,
                  {{"expires_at", "2030-01-02T03:04:05.000Z"}, {"visibility", "private"}}},
        PatchCase{"expiry_with_offset",
                  nullptr,
                  R"({"expires_at":"2030-01-02T05:04:05+02:00"})",
                  200,
                  {{"expires_at", "2030-01-02T03:04:05.000Z"}}},
        PatchCase{"expiry_with_compact_offset",
                  nullptr,
                  R"({"expires_at":"2030-01-01T22:04-0530"})",
                  200,
                  {{"expires_at", "2030-01-02T03:34:00.000Z"}}},
        PatchCase{"expiry_with_fraction",
                  nullptr,
                  R"({"expires_at":"2030-01-02T03:04:05.5678Z"})",
                  200,
                  {{"expires_at", "2030-01-02T03:04:05.567Z"}}},
        PatchCase{"expiry_in_the_past",
                  nullptr,
                  R"({"expires_at":"1999-12-31T23:59:59Z"})",
                  200,
                  {{"expires_at", "1999-12-31T23:59:59.000Z"}}},
        PatchCase{"expiry_cleared",
                  {{"expires_at", "2031-01-01T00:00:00Z"}},
                  R"({"expires_at":null})",
                  200,
                  {{"expires_at", nullptr}}},
        PatchCase{"both_at_once",
                  nullptr,
                  R"({"visibility":"link","expires_at":"2030-06-01T00:00:00Z"})",
                  200,
                  {{"visibility", "link"}, {"expires_at", "2030-06-01T00:00:00.000Z"}}},
        PatchCase{"nothing_asked",
                  {{"visibility", "internal"}},
                  "{}",
                  200,
                  {{"visibility", "internal"}, {"expires_at", nullptr}}},
        PatchCase{"expiry_without_zone", nullptr, R"({"expires_at":"2030-01-02T03:04:05"})", 422,
                  refused("expires_at")},
        PatchCase{"expiry_date_only", nullptr, R"({"expires_at":"2030-01-02"})", 422,
                  refused("expires_at")},
        PatchCase{"expiry_impossible_day", nullptr, R"({"expires_at":"2030-02-30T00:00:00Z"})", 422,
                  refused("expires_at")},
        PatchCase{"expiry_hour_24", nullptr, R"({"expires_at":"2030-01-02T24:00:00Z"})", 422,
                  refused("expires_at")},
        PatchCase{"expiry_in_words", nullptr, R"({"expires_at":"tomorrow"})", 422,
                  refused("expires_at")},
        PatchCase{"expiry_empty",
                  {{"expires_at", "2031-01-01T00:00:00Z"}},
                  R"({"expires_at":""})",
                  422,
                  refused("expires_at")},
        PatchCase{"expiry_as_a_number", nullptr, R"({"expires_at":1893456000})", 422,
                  refused("expires_at")},
        PatchCase{"expiry_with_trailing_text", nullptr,
                  R"({"expires_at":"2030-01-02T03:04:05Z; DROP TABLE artifacts"})", 422,
                  refused("expires_at")},
        PatchCase{"one_bad_field_refuses_the_good_one", nullptr,
                  R"({"visibility":"link","expires_at":"soon"})", 422, refused("expires_at")},
        PatchCase{"not_json", nullptr, "{visibility", 400, nlohmann::json::object()},
        PatchCase{"not_an_object", nullptr, R"(["link"])", 400, nlohmann::json::object()}),
    [](const auto& info) { return info.param.name; });

enum class Visitor { anonymous, owner, other };

struct ShareCase {
    std::string visibility;
    Visitor visitor;
    bool expired;
    bool rotated;  // the visitor uses the link from before a reset
    int status;
};

// The return after the switch covers a value outside the three enumerators.
std::string visitor_name(Visitor visitor) {
    switch (visitor) {
        case Visitor::anonymous:
            return "anonymous";
        case Visitor::owner:
            return "owner";
        case Visitor::other:
            return "other";
    }
    return "";
}

// Joins every field but status into a unique name, for example link_owner_expired_current_link.
std::string share_case_name(const ShareCase& row) {
    return row.visibility + "_" + visitor_name(row.visitor) + (row.expired ? "_expired" : "_open") +
           (row.rotated ? "_old_link" : "_current_link");
}

void PrintTo(const ShareCase& row, std::ostream* out) {
    *out << share_case_name(row);
}

class ShareAccess : public ArtifactSuite, public ::testing::WithParamInterface<ShareCase> {};

// One PATCH sets the visibility and an expiry in 2001 or 2999; the link may then be reset, and the
// visitor reads the share path from before any reset. Whatever the status, the answer must be HTML
// with the sandbox, nosniff and no-referrer headers, and only a 200 may contain the page.
TEST_P(ShareAccess, TheLinkOpensOnlyForWhomItMay) {
    const auto& row = GetParam();
    const auto expires = row.expired ? nlohmann::json("2001-01-01T00:00:00Z")
                                     : nlohmann::json("2999-01-01T00:00:00Z");
    auto record = world
                      ->as(world->owner, "PATCH", world->artifact_path(),
                           {{"visibility", row.visibility}, {"expires_at", expires}})
                      .body;
    if (row.rotated) {
        const auto rotated =
            world->as(world->owner, "POST", world->artifact_path() + "/rotate-link").body;
        // A reset must give a new share path; record keeps the old one, which the visitor then
        // uses.
        EXPECT_NE(rotated["share_path"], record["share_path"]);
    }
    // An empty token makes as() send no Authorization header, which is the anonymous case.
    const auto token = row.visitor == Visitor::owner   ? world->owner
                       : row.visitor == Visitor::other ? world->other
                                                       : std::string();
    const auto reply = world->as(token, "GET", record.value("share_path", std::string()));
    EXPECT_EQ(reply.status, row.status) << reply.text;
    EXPECT_EQ(reply.header("Content-Security-Policy"), "sandbox allow-scripts");
    EXPECT_EQ(reply.header("X-Content-Type-Options"), "nosniff");
    EXPECT_EQ(reply.header("Referrer-Policy"), "no-referrer");
    // rfind from position 0 tests a prefix, so a charset parameter after text/html still passes.
    EXPECT_EQ(reply.header("Content-Type").rfind("text/html", 0), 0u);
    const bool shows_page = reply.text.find("<h1>Overview</h1>") != std::string::npos;
    EXPECT_EQ(shows_page, row.status == 200) << reply.text;
}

constexpr auto kAnonymous = Visitor::anonymous;
constexpr auto kOwner = Visitor::owner;
constexpr auto kOther = Visitor::other;

// Read from its statuses: an old link is 404 even when also expired; an expired link is 410 for
// everyone, owner included; otherwise link opens for all, internal for any signed-in member (401
// without a token), and private for the owner alone (403 otherwise). The last three rows sample
// old and expired together rather than all nine.
INSTANTIATE_TEST_SUITE_P(
    Matrix, ShareAccess,
    ::testing::Values(
        // visibility, visitor, expired, old link → status
        ShareCase{"link", kAnonymous, false, false, 200},
        ShareCase{"link", kOwner, false, false, 200}, ShareCase{"link", kOther, false, false, 200},
        ShareCase{"internal", kAnonymous, false, false, 401},
        ShareCase{"internal", kOwner, false, false, 200},
        ShareCase{"internal", kOther, false, false, 200},
        ShareCase{"private", kAnonymous, false, false, 403},
        ShareCase{"private", kOwner, false, false, 200},
        ShareCase{"private", kOther, false, false, 403},
        ShareCase{"link", kAnonymous, true, false, 410},
        ShareCase{"link", kOwner, true, false, 410}, ShareCase{"link", kOther, true, false, 410},
        ShareCase{"internal", kAnonymous, true, false, 410},
        ShareCase{"internal", kOwner, true, false, 410},
        ShareCase{"internal", kOther, true, false, 410},
        ShareCase{"private", kAnonymous, true, false, 410},
        ShareCase{"private", kOwner, true, false, 410},
        ShareCase{"private", kOther, true, false, 410},
        ShareCase{"link", kAnonymous, false, true, 404},
        ShareCase{"link", kOwner, false, true, 404}, ShareCase{"link", kOther, false, true, 404},
        ShareCase{"internal", kAnonymous, false, true, 404},
        ShareCase{"internal", kOwner, false, true, 404},
        ShareCase{"internal", kOther, false, true, 404},
        ShareCase{"private", kAnonymous, false, true, 404},
        ShareCase{"private", kOwner, false, true, 404},
        ShareCase{"private", kOther, false, true, 404},
        ShareCase{"link", kAnonymous, true, true, 404},
        ShareCase{"internal", kOwner, true, true, 404},
        ShareCase{"private", kOther, true, true, 404}),
    [](const auto& info) { return share_case_name(info.param); });

// Moves the server clock instead of waiting: the expiry is set the same amount ahead that
// advance_clock later moves, and at that instant the link answers 410, so the expiry moment itself
// counts as expired.
TEST_F(ArtifactSuite, AnExpiryReachedLaterClosesTheLink) {
    const auto soon = format_timestamp(world->server.now() + 60'000);
    const auto record = world
                            ->as(world->owner, "PATCH", world->artifact_path(),
                                 {{"visibility", "link"}, {"expires_at", soon}})
                            .body;
    const auto path = record.value("share_path", std::string());
    EXPECT_EQ(world->as("", "GET", path).status, 200);
    world->server.advance_clock(60'000);
    EXPECT_EQ(world->as("", "GET", path).status, 410);
}

}  // namespace
}  // namespace veyrak::standin::testing
