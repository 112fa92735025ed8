// The grant and the commands the host registers agree: a command registered but granted to no
// window, or a granted command that nothing answers, fails here by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>

#include "core/bridge/grant.hpp"
#include "core/services/diag.hpp"
#include "core/services/native_commands.hpp"
#include "core/services/store_service.hpp"
#include "temp_tree.hpp"

namespace {

using namespace veyrak::host;
using veyrak::host::testing::TempTree;

// Registration only needs the seams to exist; nothing here is called.
struct IdleSeams final : Dialogs,
                         Opener,
                         ImageDecoder,
                         Clipboard,
                         WindowControl,
                         Platform,
                         Executor {
    // A single object stands in for every seam. Each method does nothing, refuses with "unused",
    // or returns an empty result, because registration only stores the references.
    void choose_save_path(const std::string&, const std::string&, SaveAnswer) override {}
    void open(const std::string&, Answer) override {}
    Result<std::shared_ptr<Image>> decode(std::span<const std::uint8_t>,
                                          const ImageLimits&) const override {
        return refuse("unused");
    }
    void read_encoded_image(EncodedAnswer) override {}
    Check create(const WindowRequest&) override { return refuse("unused"); }
    std::optional<WindowState> state(const std::string&) override { return std::nullopt; }
    std::optional<Rectangle> webview_bounds(const std::string&) override { return std::nullopt; }
    bool set_title(const std::string&, const std::string&) override { return false; }
    bool center(const std::string&) override { return false; }
    bool close(const std::string&) override { return false; }
    bool focus(const std::string&) override { return false; }
    Check toggle_devtools(const std::string&) override { return refuse("unused"); }
    // The object serves as its own executor for both queues, and post returns false without
    // running the task.
    Executor& main_thread() override { return *this; }
    Executor& workers() override { return *this; }
    Window* find_window(std::string_view) override { return nullptr; }
    std::vector<std::string> window_labels() const override { return {}; }
    bool post(std::function<void()>) override { return false; }
};

// Returns the names that are absent from `in`: for example, {a,b,c} against {b} gives {a,c}.
// set_difference needs sorted input, which std::set guarantees.
std::set<std::string> missing_from(const std::set<std::string>& names,
                                   const std::set<std::string>& in) {
    std::set<std::string> missing;
    std::set_difference(names.begin(), names.end(), in.begin(), in.end(),
                        std::inserter(missing, missing.end()));
    return missing;
}

TEST(GrantAndRegistry, EveryRegisteredCommandIsGrantedAndEveryGrantedOneIsRegistered) {
    TempTree tree;
    IdleSeams seams;
    const FileScope scope({tree.root()});
    SaveGrant grant;
    ResourceTable resources;
    // The store file lives in the scratch tree, and its warnings are discarded.
    KvStore store(tree / std::string(kStoreFileName), [](std::string_view) {});

    // The same registrations as the program: its store and diagnostics, then the native services.
    CommandRegistry commands;
    register_store_commands(commands, store);
    register_diag_commands(commands, std::nullopt, [](std::string_view) {});
    // The same seams object fills every interface slot. The scope and resource table are the ones
    // built above, so all services register against one setup.
    register_native_commands(commands, {.dialogs = seams,
                                        .files = {scope, grant, resources},
                                        .opener = seams,
                                        .images = {seams, seams, scope, resources, seams, {}},
                                        .platform = seams,
                                        .windows = seams});

    // Copied into a set, so duplicates collapse and the comparison ignores order.
    const auto names = commands.names();
    const std::set<std::string> registered(names.begin(), names.end());
    std::set<std::string> granted;
    // Each granted entry is turned into a string so it can be compared with the registry's names.
    for (const auto command : granted_commands()) granted.emplace(command);

    // Each assertion prints the offending names alongside its message.
    EXPECT_EQ(missing_from(registered, granted), std::set<std::string>{})
        << "registered but granted to no window";
    EXPECT_EQ(missing_from(granted, registered), std::set<std::string>{})
        << "granted but never registered";
}

}  // namespace
