// The native services at the bridge with fake platform seams: the save dialog feeding the grant,
// file commands in and out of scope, handles owned per window, the opener allow-list and images.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/bridge/arguments.hpp"
#include "core/services/file_service.hpp"
#include "core/services/image_service.hpp"
#include "core/services/opener_service.hpp"
#include "support/run_command.hpp"
#include "temp_tree.hpp"

namespace {

using namespace veyrak::host;
using veyrak::host::testing::InlineExecutor;
using veyrak::host::testing::TempTree;

// Answers at once, or keeps the dialog open until the test answers it.
class FakeDialogs : public Dialogs {
  public:
    // The path an immediate answer passes; nullopt stands for a cancelled dialog.
    std::optional<std::string> answer;
    // When true, responders are kept in open_dialogs so a test can answer after other events, such
    // as the window closing.
    bool stays_open = false;
    std::vector<SaveAnswer> open_dialogs;
    std::vector<std::string> asked;
    void choose_save_path(const std::string& label, const std::string& default_name,
                          SaveAnswer respond) override {
        // Records "label:default_name" so a test can check which window asked, and for what name.
        asked.push_back(label + ":" + default_name);
        if (stays_open) {
            open_dialogs.push_back(std::move(respond));
        } else {
            respond(answer);
        }
    }
};

// Records every address it is handed and answers with result, which is Done unless a test sets a
// refusal to act as a failed launch.
class FakeOpener : public Opener {
  public:
    std::vector<std::string> opened;
    Check result = Done{};
    void open(const std::string& address, Answer answer) override {
        opened.push_back(address);
        answer(result);
    }
};

// "Decodes" bytes [width, height, …] into an image of that size filled with the third byte.
class FakeDecoder : public ImageDecoder {
  public:
    // Fewer than three bytes are refused. The size is checked against the limits before any pixels
    // are allocated. Example: {2, 3, 9} gives a 2×3 image with 24 RGBA bytes, all 9.
    Result<std::shared_ptr<Image>> decode(std::span<const std::uint8_t> encoded,
                                          const ImageLimits& limits) const override {
        if (encoded.size() < 3) return refuse("not an image");
        const auto size = check_dimensions(encoded[0], encoded[1], limits);
        if (!size) return refuse(size.error());
        auto image = std::make_shared<Image>();
        image->width = encoded[0];
        image->height = encoded[1];
        // Four bytes per pixel; starting from size_t keeps the product out of narrow integer
        // arithmetic.
        image->rgba.assign(std::size_t{4} * encoded[0] * encoded[1], encoded[2]);
        return image;
    }
};

// content nullopt means the clipboard holds no image; answers at once.
class FakeClipboard : public Clipboard {
  public:
    std::optional<Bytes> content;
    void read_encoded_image(EncodedAnswer answer) override { answer(content); }
};

// Window instances by label; "viewer-1" closed and reopened gets a new id.
WindowId window_id(const std::string& label) {
    // at throws for an unknown label, so a mistyped label fails the test loudly. A reopened window
    // uses an id outside this map, such as 4.
    static const std::map<std::string, WindowId> ids{{"main", 1}, {"viewer-1", 2}, {"viewer-7", 3}};
    return ids.at(label);
}

// The read scope is resolved when it is made, so its root must exist first.
std::vector<std::filesystem::path> home_root(const TempTree& tree) {
    // Runs in the initializer of scope; tree is declared before scope, so it already exists here.
    std::filesystem::create_directories(tree / "home");
    return {tree / "home"};
}

class NativeServices : public ::testing::Test {
  protected:
    // Every service registers into one registry with the same scope, grant and resource table. A
    // dialog_save grant is therefore seen by fs_write_file, and image and file handles share one
    // table. The caps are 64 encoded bytes, 100 per side and 1000 pixels.
    NativeServices() : scope(home_root(tree)) {
        tree.write("home/notes.txt", "hello");
        tree.write("elsewhere/secret.txt", "secret");
        register_dialog_commands(commands, dialogs, grant);
        register_file_commands(commands, {scope, grant, resources});
        register_opener_commands(commands, opener);
        register_image_commands(
            commands, {decoder, clipboard, scope, resources, workers,
                       ImageLimits{.max_encoded_bytes = 64, .max_side = 100, .max_pixels = 1000}});
    }

    // Resolves the label to its window id with window_id.
    Outcome call(const std::string& label, const std::string& command, Json args = Json::object(),
                 Bytes bytes = {}) {
        return call(window_id(label), label, command, std::move(args), std::move(bytes));
    }

    // The fakes answer inline, so the handler is expected to settle before it returns. If it does
    // not, the result is a failed "unsettled" outcome. Exceptions thrown by the handler, such as
    // ArgumentError, reach the caller.
    Outcome call(WindowId window, const std::string& label, const std::string& command,
                 Json args = Json::object(), Bytes bytes = {}) {
        const auto* handler = commands.find(command);
        EXPECT_NE(handler, nullptr) << command;
        std::optional<Outcome> answer;
        (*handler)(Call{command, label, std::move(args), std::move(bytes), window},
                   Completion([&](Outcome outcome) { answer = std::move(outcome); }));
        EXPECT_TRUE(answer.has_value()) << command << " did not settle";
        return answer.value_or(Outcome::failure(FailureKind::failed, "unsettled"));
    }

    // A path string inside the read scope's root.
    std::string home(std::string_view name) const { return (tree / "home" / name).string(); }

    // tree must stay declared before scope, because scope's initializer creates directories in it.
    TempTree tree;
    FileScope scope;
    SaveGrant grant;
    ResourceTable resources;
    FakeDialogs dialogs;
    FakeOpener opener;
    FakeDecoder decoder;
    FakeClipboard clipboard;
    InlineExecutor workers;
    CommandRegistry commands;
};

// Copies the characters into a Bytes buffer.
Bytes bytes_of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// The chosen path lies outside the read scope but becomes writable, for "main" only. notes.txt is
// readable yet not writable, because only the exact path chosen in the dialog is granted.
TEST_F(NativeServices, AnAcceptedSaveDialogMakesOnlyThatPathWritableForThatWindow) {
    const auto chosen = (tree / "outside-scope/report.csv").string();
    std::filesystem::create_directories(tree / "outside-scope");
    dialogs.answer = chosen;

    const auto answer = call("main", "dialog_save", {{"default_name", "report.csv"}});
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.json(), chosen);
    EXPECT_EQ(dialogs.asked, std::vector<std::string>{"main:report.csv"});

    EXPECT_TRUE(call("main", "fs_write_file", {{"path", chosen}}, bytes_of("a,b")).ok());
    EXPECT_EQ(TempTree::read(chosen), "a,b");
    EXPECT_FALSE(call("viewer-1", "fs_write_file", {{"path", chosen}}, bytes_of("x")).ok());
    EXPECT_FALSE(call("main", "fs_write_file", {{"path", home("notes.txt")}}, bytes_of("x")).ok());
    EXPECT_EQ(TempTree::read(tree / "home/notes.txt"), "hello");
}

// A viewer asks for a save dialog and closes before the user answers; a new viewer gets the same
// label. The path the user then chooses must not become writable for the new window.
TEST_F(NativeServices, ASaveDialogAnsweredAfterItsWindowClosedGrantsNothingToItsSuccessor) {
    const auto chosen = home("late.csv");
    dialogs.stays_open = true;
    std::optional<Outcome> answer;
    // Called directly rather than through call(), because the dialog stays open and the call
    // cannot settle yet. Window id 2 is viewer-1.
    const auto* save = commands.find("dialog_save");
    (*save)(Call{"dialog_save", "viewer-1", {{"default_name", "late.csv"}}, {}, 2},
            Completion([&](Outcome outcome) { answer = std::move(outcome); }));
    ASSERT_EQ(dialogs.open_dialogs.size(), 1u);

    // Stands for the window closing before the user answers.
    grant.forget(2);  // the window closed
    const WindowId reopened = 4;
    // The dialog is answered after the grant was forgotten; the call still settles ok, but the
    // grant must not reach id 4 under the same label.
    dialogs.open_dialogs.front()(chosen);
    ASSERT_TRUE(answer.has_value() && answer->ok());

    const auto written =
        call(reopened, "viewer-1", "fs_write_file", {{"path", chosen}}, bytes_of("leaked"));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().message, "the path was not chosen in the save dialog");
    // A refused write creates no file.
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

// A reset answer makes respond(nullopt), which the command answers as JSON null, and no path is
// granted.
TEST_F(NativeServices, ACancelledSaveDialogAnswersNullAndGrantsNothing) {
    dialogs.answer.reset();
    const auto answer = call("main", "dialog_save", {{"default_name", "a.txt"}});
    ASSERT_TRUE(answer.ok());
    EXPECT_TRUE(answer.json().is_null());
    const auto written = call("main", "fs_write_file", {{"path", home("a.txt")}}, bytes_of("x"));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().message, "the path was not chosen in the save dialog");
}

// A read inside the scope answers raw bytes, not JSON. A read outside it fails with kind
// not_allowed.
TEST_F(NativeServices, ReadsInsideTheScopeAndRefusesOutside) {
    const auto inside = call("main", "fs_read_file", {{"path", home("notes.txt")}});
    ASSERT_TRUE(inside.ok());
    EXPECT_TRUE(inside.is_bytes());
    EXPECT_EQ(inside.data(), bytes_of("hello"));

    const auto outside =
        call("main", "fs_read_file", {{"path", (tree / "elsewhere/secret.txt").string()}});
    ASSERT_FALSE(outside.ok());
    EXPECT_EQ(outside.error().kind, FailureKind::not_allowed);
    EXPECT_EQ(outside.error().message, "the path is outside the allowed file scope");
}

// fs_open on a granted path yields a rid. Writes append in call order ("ab" then "cd"), and
// another window can neither write nor close it. After close the rid is dead, so the file holds
// "abcd".
TEST_F(NativeServices, AnOpenFileIsWrittenInPiecesByItsOwnWindowOnly) {
    dialogs.answer = home("out.bin");
    ASSERT_TRUE(call("main", "dialog_save", {{"default_name", "out.bin"}}).ok());
    const auto opened = call("main", "fs_open", {{"path", home("out.bin")}});
    ASSERT_TRUE(opened.ok());
    const Json rid = opened.json().at("rid");

    EXPECT_TRUE(call("main", "fs_write", {{"rid", rid}}, bytes_of("ab")).ok());
    EXPECT_TRUE(call("main", "fs_write", {{"rid", rid}}, bytes_of("cd")).ok());
    EXPECT_FALSE(call("viewer-1", "fs_write", {{"rid", rid}}, bytes_of("!!")).ok());
    EXPECT_FALSE(call("viewer-1", "fs_close", {{"rid", rid}}).ok());
    EXPECT_TRUE(call("main", "fs_close", {{"rid", rid}}).ok());
    EXPECT_FALSE(call("main", "fs_write", {{"rid", rid}}, bytes_of("late")).ok());
    EXPECT_EQ(TempTree::read(tree / "home/out.bin"), "abcd");
}

TEST_F(NativeServices, HandleArgumentsMustBeHandleNumbers) {
    // The rid must be a handle number: a string, a negative number, a fraction and 2^40 each throw
    // ArgumentError. image_size without a rid throws as well.
    for (const Json& rid : {Json("1"), Json(-1), Json(1.5), Json(std::uint64_t{1} << 40)}) {
        EXPECT_THROW((void)call("main", "fs_write", {{"rid", rid}}), ArgumentError) << rid.dump();
    }
    EXPECT_THROW((void)call("main", "image_size", Json::object()), ArgumentError);
}

// One address and whether the platform opener should receive it.
struct OpenerCase {
    const char* address;
    bool handed_over;
};

// Reuses the full service fixture with a parameter row.
class OpenerCommand : public NativeServices, public ::testing::WithParamInterface<OpenerCase> {};

// On refusal the fake opener must never be called, so opened stays empty.
TEST_P(OpenerCommand, HandsOnlyAllowedAddressesToThePlatform) {
    const auto answer = call("main", "opener_open_url", {{"url", GetParam().address}});
    EXPECT_EQ(answer.ok(), GetParam().handed_over);
    EXPECT_EQ(opener.opened.size(), GetParam().handed_over ? 1u : 0u);
}

// A newline inside an https address is enough to refuse it.
INSTANTIATE_TEST_SUITE_P(Table, OpenerCommand,
                         ::testing::Values(OpenerCase{"https://example.com/a", true},
                                           OpenerCase{"MAILTO:a@example.com", true},
                                           OpenerCase{"tel:+1", true},
                                           OpenerCase{"file:///etc/passwd", false},
                                           OpenerCase{"ftp://example.com", false},
                                           OpenerCase{"javascript:alert(1)", false},
                                           OpenerCase{"https://example.com/\nx", false}));

// The platform's refusal text reaches the caller unchanged.
TEST_F(NativeServices, AFailedLaunchIsRefusedWithItsText) {
    opener.result = refuse("no application handles this address");
    const auto answer = call("main", "opener_open_url", {{"url", "https://example.com"}});
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().message, "no application handles this address");
}

// {2, 3, 9} decodes to 2×3, so image_rgba answers 24 bytes of 9. "main" cannot read viewer-7's
// handle. fs_write on an image rid fails because the type differs. resource_close releases the
// handle once.
TEST_F(NativeServices, DecodedImagesAreHandlesWithSizeAndPixels) {
    const auto created = call("viewer-7", "image_from_bytes", Json::object(), Bytes{2, 3, 9});
    ASSERT_TRUE(created.ok());
    EXPECT_EQ(created.json().at("width"), 2);
    EXPECT_EQ(created.json().at("height"), 3);
    const Json rid = created.json().at("rid");

    const auto pixels = call("viewer-7", "image_rgba", {{"rid", rid}});
    ASSERT_TRUE(pixels.is_bytes());
    EXPECT_EQ(pixels.data(), Bytes(24, 9));
    EXPECT_EQ(call("viewer-7", "image_size", {{"rid", rid}}).json(),
              Json({{"width", 2}, {"height", 3}}));
    EXPECT_FALSE(call("main", "image_rgba", {{"rid", rid}}).ok());
    EXPECT_FALSE(call("viewer-7", "fs_write", {{"rid", rid}}, bytes_of("x")).ok());

    EXPECT_TRUE(call("viewer-7", "resource_close", {{"rid", rid}}).ok());
    EXPECT_FALSE(call("viewer-7", "image_rgba", {{"rid", rid}}).ok());
    EXPECT_FALSE(call("viewer-7", "resource_close", {{"rid", rid}}).ok());
}

// Empty input is too short for the fake. 65 bytes exceed the 64-byte cap, a side of 200 exceeds
// 100, and 40×40 = 1600 pixels exceed 1000. By path, only a file inside the scope is read.
TEST_F(NativeServices, ImageCapsApplyToBytesAndPaths) {
    EXPECT_FALSE(call("main", "image_from_bytes", Json::object(), Bytes{}).ok());
    EXPECT_FALSE(call("main", "image_from_bytes", Json::object(), Bytes(65, 1)).ok());
    EXPECT_FALSE(call("main", "image_from_bytes", Json::object(), Bytes{200, 1, 0}).ok());
    EXPECT_FALSE(call("main", "image_from_bytes", Json::object(), Bytes{40, 40, 0}).ok());

    tree.write("home/small.img", std::string{'\x04', '\x04', '\x01'});
    tree.write("elsewhere/small.img", std::string{'\x04', '\x04', '\x01'});
    EXPECT_TRUE(call("main", "image_from_path", {{"path", home("small.img")}}).ok());
    EXPECT_FALSE(
        call("main", "image_from_path", {{"path", (tree / "elsewhere/small.img").string()}}).ok());
}

// No content answers null. {1, 2, 7} gives 1×2, so image_rgba answers 8 bytes of 7. No
// text-writing command is registered.
TEST_F(NativeServices, TheClipboardAnswersADecodedImageHandleOrNull) {
    EXPECT_TRUE(call("main", "clipboard_read_image").json().is_null());

    clipboard.content = Bytes{1, 2, 7};
    const auto answer = call("main", "clipboard_read_image");
    ASSERT_TRUE(answer.ok());
    EXPECT_EQ(answer.json().at("height"), 2);
    EXPECT_EQ(call("main", "image_rgba", {{"rid", answer.json().at("rid")}}).data(), Bytes(8, 7));
    EXPECT_EQ(commands.find("clipboard_write_text"), nullptr);
}

TEST_F(NativeServices, ClipboardContentOverTheCapsIsRefused) {
    // 65 bytes exceed the encoded cap, a side of 200 exceeds 100, and one byte is too short for
    // the fake decoder.
    for (const auto& content : {Bytes(65, 1), Bytes{200, 1, 0}, Bytes{1}}) {
        clipboard.content = content;
        EXPECT_FALSE(call("main", "clipboard_read_image").ok()) << content.size() << " bytes";
    }
}

}  // namespace
