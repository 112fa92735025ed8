// The bridge transport's gate and encoding: only the page origin's own windows get through, and
// every outcome reaches the page as a status the bootstrap script understands.
#include "core/bridge/wire.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace veyrak::host;

// One row of the gate table. `origin` is nullopt when the request carries no Origin header at all,
// which the table keeps apart from an empty header value.
struct GateCase {
    const char* method;
    std::optional<const char*> origin;
    bool registered;
    bool on_origin;
    GateVerdict expected;
};

// Each GateCase row passed to INSTANTIATE_TEST_SUITE_P runs as its own instance of the test below.
class Gate : public ::testing::TestWithParam<GateCase> {};

// The optional<const char*> is rewrapped as optional<string_view>; the view points at the row's
// string literal, which outlives the call to check_gate.
TEST_P(Gate, DecidesBeforeAnythingActs) {
    const auto& row = GetParam();
    std::optional<std::string_view> origin;
    if (row.origin) origin = *row.origin;
    EXPECT_EQ(check_gate({row.method, origin, row.registered, row.on_origin}), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Gate,
    ::testing::Values(GateCase{"POST", "veyrak://localhost", true, true, GateVerdict::accept},
                      GateCase{"GET", "veyrak://localhost", true, true, GateVerdict::wrong_method},
                      GateCase{"OPTIONS", "veyrak://localhost", true, true,
                               GateVerdict::wrong_method},
                      GateCase{"post", "veyrak://localhost", true, true, GateVerdict::wrong_method},
                      GateCase{"POST", std::nullopt, true, true, GateVerdict::refused},
                      GateCase{"POST", "", true, true, GateVerdict::refused},
                      GateCase{"POST", "null", true, true, GateVerdict::refused},
                      GateCase{"POST", "http://127.0.0.1:8787", true, true, GateVerdict::refused},
                      GateCase{"POST", "veyrak://localhost/", true, true, GateVerdict::refused},
                      GateCase{"POST", "veyrak://localhost.evil", true, true, GateVerdict::refused},
                      GateCase{"POST", "VEYRAK://LOCALHOST", true, true, GateVerdict::refused},
                      GateCase{"POST", "veyrak://localhost", false, true, GateVerdict::refused},
                      GateCase{"POST", "veyrak://localhost", true, false, GateVerdict::refused}));

// `command` is nullopt where the path must be rejected.
struct PathCase {
    const char* path;
    std::optional<std::string> command;
};

class CommandPath : public ::testing::TestWithParam<PathCase> {};

// Per the table, only a leading slash followed by one non-empty segment of lower-case letters,
// digits and underscores yields a command. A missing slash, trailing slash, second segment,
// capital letter, percent escape or space all yield nullopt; escapes are not decoded first.
TEST_P(CommandPath, IsOneSegmentOfCommandCharacters) {
    EXPECT_EQ(command_from_path(GetParam().path), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CommandPath,
    ::testing::Values(PathCase{"/diag_mode", "diag_mode"}, PathCase{"/store_set2", "store_set2"},
                      PathCase{"/", std::nullopt}, PathCase{"diag_mode", std::nullopt},
                      PathCase{"/diag_mode/", std::nullopt}, PathCase{"/a/b", std::nullopt},
                      PathCase{"/Diag_mode", std::nullopt}, PathCase{"/diag%5Fmode", std::nullopt},
                      PathCase{"/diag mode", std::nullopt}));

// Copies each character of the text into Bytes, so string literals can serve as request bodies.
Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The expected text keeps the body's key order ("b" before "a"), so the test requires Json to
// preserve insertion order rather than sort keys.
TEST(DecodeBody, JsonBodyIsTheArguments) {
    const auto decoded = std::get<DecodedBody>(
        decode_body("application/json", "", bytes_of(R"({"b":1,"a":[true]})")));
    EXPECT_EQ(decoded.args.dump(), R"({"b":1,"a":[true]})");
    EXPECT_TRUE(decoded.bytes.empty());
}

// An empty JSON body means an empty object, not null and not an error.
TEST(DecodeBody, EmptyBodyIsNoArguments) {
    const auto decoded = std::get<DecodedBody>(decode_body("application/json", "", {}));
    EXPECT_EQ(decoded.args, Json::object());
}

// Raw bytes, including 0, 255, LF and CR, pass through untouched. The arguments come from the
// percent-encoded `args` query parameter, while the unrelated `x=1` parameter does not disturb
// them.
TEST(DecodeBody, RawBodyKeepsBytesAndTakesArgumentsFromTheQuery) {
    const Bytes raw{0, 255, 10, 13};
    const auto decoded = std::get<DecodedBody>(decode_body(
        "application/octet-stream", "x=1&args=%7B%22path%22%3A%22%2Ftmp%2Fa%20b%22%7D", raw));
    EXPECT_EQ(decoded.bytes, raw);
    EXPECT_EQ(decoded.args.at("path"), "/tmp/a b");
}

// Refusals arrive as the std::string alternative of the result. Arguments must be a JSON object,
// so truncated JSON, an array, a bare string and null are all refused.
TEST(DecodeBody, MalformedArgumentsAreRefused) {
    for (const auto* body : {"{", "[1,2]", "\"text\"", "null"}) {
        EXPECT_TRUE(std::holds_alternative<std::string>(
            decode_body("application/json; charset=utf-8", "", bytes_of(body))))
            << body;
    }
    // The query route refuses both truncated JSON ("%7B" decodes to a lone "{") and a malformed
    // percent escape.
    EXPECT_TRUE(std::holds_alternative<std::string>(
        decode_body("application/octet-stream", "args=%7B", {})));
    EXPECT_TRUE(std::holds_alternative<std::string>(
        decode_body("application/octet-stream", "args=%zz", {})));
}

// One row of the encoding table: an outcome and the status, content type and body text it must
// produce.
struct EncodeCase {
    Outcome outcome;
    int status;
    std::string content_type;
    std::string body;
};

class Encode : public ::testing::TestWithParam<EncodeCase> {};

// The body is compared as a std::string built from its bytes, so embedded NUL bytes are compared
// too.
TEST_P(Encode, MapsOutcomeToStatusTypeAndBody) {
    const auto response = encode_outcome(GetParam().outcome);
    EXPECT_EQ(response.status, GetParam().status);
    EXPECT_EQ(response.content_type, GetParam().content_type);
    EXPECT_EQ(std::string(response.body.begin(), response.body.end()), GetParam().body);
}

// Successful values give 200 with compact JSON, and "é" stays raw UTF-8 rather than being escaped.
// Bytes give 200 octet-stream; the expected body uses std::string("\0x", 2) because a plain
// literal would end at the NUL. Failures map bad_arguments, not_allowed, unknown_command and
// failed to 400, 403, 404 and 500, with the message as UTF-8 plain text.
INSTANTIATE_TEST_SUITE_P(
    Table, Encode,
    ::testing::Values(
        EncodeCase{Outcome::null(), 200, "application/json", "null"},
        EncodeCase{Outcome::value(Json{{"z", 1}, {"a", "é"}}), 200, "application/json",
                   "{\"z\":1,\"a\":\"é\"}"},
        EncodeCase{Outcome::bytes({'\0', 'x'}), 200, "application/octet-stream",
                   std::string("\0x", 2)},
        EncodeCase{Outcome::failure(FailureKind::bad_arguments, "missing argument `report`"), 400,
                   "text/plain; charset=utf-8", "missing argument `report`"},
        EncodeCase{Outcome::failure(FailureKind::not_allowed, "command not allowed: x"), 403,
                   "text/plain; charset=utf-8", "command not allowed: x"},
        EncodeCase{Outcome::failure(FailureKind::unknown_command, "unknown command: x"), 404,
                   "text/plain; charset=utf-8", "unknown command: x"},
        EncodeCase{Outcome::failure(FailureKind::failed, "disk full"), 500,
                   "text/plain; charset=utf-8", "disk full"}));

}  // namespace
