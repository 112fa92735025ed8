// Window and event commands with a fake platform: they run on the main thread, a new window is
// announced to the granted windows that listen, queries answer for the caller or a named window,
// listeners belong to a window instance, and page addresses stay on the page origin.
#include "core/services/window_service.hpp"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/bridge/arguments.hpp"
#include "core/services/event_service.hpp"

namespace {

using namespace veyrak::host;

// Holds posted tasks until run_all, so a test can check that a command did not answer before the
// main thread ran.
class QueuedExecutor : public Executor {
  public:
    bool post(std::function<void()> task) override {
        tasks.push_back(std::move(task));
        return true;
    }
    // Runs tasks front first, and tasks posted while running are run too, since emptiness is
    // checked on every pass.
    void run_all() {
        while (!tasks.empty()) {
            // Moving the task out before erasing keeps it alive even when running it posts more
            // tasks.
            auto task = std::move(tasks.front());
            tasks.erase(tasks.begin());
            task();
        }
    }
    std::vector<std::function<void()>> tasks;
};

// Each delivered event is recorded as the event name, a space, and the payload as JSON.
class FakeWindow : public Window {
  public:
    FakeWindow(std::string label, WindowId id) : label_(std::move(label)), id_(id) {}
    const std::string& label() const override { return label_; }
    WindowId id() const override { return id_; }
    EventListeners& listeners() override { return listeners_; }
    void deliver_event(std::string_view event, const Json& payload) override {
        events.push_back(std::string(event) + " " + payload.dump());
    }
    std::vector<std::string> events;
    std::string title;

  private:
    std::string label_;
    WindowId id_;
    EventListeners listeners_;
};

// Starts with "main" as id 1 and "other" as id 2; both the main thread and workers are the same
// queue, so all work runs in run_all.
class FakePlatform : public Platform, public WindowControl {
  public:
    FakePlatform() {
        for (const char* label : {"main", "other"}) add(label);
    }
    void add(const std::string& label) {
        windows[label] = std::make_unique<FakeWindow>(label, next_id++);
    }

    Executor& main_thread() override { return main; }
    Executor& workers() override { return main; }
    Window* find_window(std::string_view label) override {
        const auto found = windows.find(std::string(label));
        return found == windows.end() ? nullptr : found->second.get();
    }
    std::vector<std::string> window_labels() const override {
        std::vector<std::string> labels;
        for (const auto& [label, window] : windows) labels.push_back(label);
        return labels;
    }

    Check create(const WindowRequest& request) override {
        requests.push_back(request);
        // The request is recorded even when refused here, so requests counts every create that
        // reached the platform.
        if (windows.contains(request.label)) return refuse("a window with this label exists");
        add(request.label);
        return Done{};
    }
    std::optional<WindowState> state(const std::string& label) override {
        if (!windows.contains(label)) return std::nullopt;
        WindowState state;
        state.title = windows[label]->title;
        state.inner = {10, 20, 1280, 800};
        state.outer = {5, 0, 1290, 830};
        state.focused = label == "main";
        return state;
    }
    std::optional<Rectangle> webview_bounds(const std::string& label) override {
        if (!windows.contains(label)) return std::nullopt;
        return Rectangle{0, 0, 1280, 800};
    }
    bool set_title(const std::string& label, const std::string& title) override {
        if (!windows.contains(label)) return false;
        windows[label]->title = title;
        return true;
    }
    bool center(const std::string& label) override { return record("center", label); }
    bool close(const std::string& label) override { return record("close", label); }
    bool focus(const std::string& label) override { return record("focus", label); }
    Check toggle_devtools(const std::string& label) override {
        record("devtools", label);
        return refuse("developer tools are not available in this build");
    }

    // Every action is recorded, even for an unknown label; the result says whether that window
    // exists.
    bool record(const std::string& action, const std::string& label) {
        actions.push_back(action + " " + label);
        return windows.contains(label);
    }

    QueuedExecutor main;
    WindowId next_id = 1;
    std::map<std::string, std::unique_ptr<FakeWindow>> windows;
    std::vector<WindowRequest> requests;
    std::vector<std::string> actions;
};

class WindowCommands : public ::testing::Test {
  protected:
    WindowCommands() {
        // The platform serves both as the Platform and as the WindowControl.
        register_window_commands(commands, platform, platform);
        register_event_commands(commands, platform);
    }

    // From the window that has the label now, unless another instance is named.
    Outcome call(const std::string& label, const std::string& command, Json args = Json::object(),
                 std::optional<WindowId> instance = std::nullopt) {
        const auto* window =
            platform.windows.contains(label) ? platform.windows.at(label).get() : nullptr;
        // With no window under the label and no instance named, the call carries id 0.
        const WindowId id = instance.value_or(window != nullptr ? window->id() : 0);
        std::optional<Outcome> answer;
        (*commands.find(command))(
            Call{command, label, std::move(args), {}, id},
            Completion([&](Outcome outcome) { answer = std::move(outcome); }));
        // Checks the command handed its work to the main thread instead of answering on the
        // calling thread.
        EXPECT_FALSE(answer.has_value()) << command << " answered before the main thread ran";
        platform.main.run_all();
        EXPECT_TRUE(answer.has_value()) << command << " did not settle";
        // The fallback lets a missing answer fail through the expectations above instead of
        // throwing from value().
        return answer.value_or(Outcome::failure(FailureKind::failed, "unsettled"));
    }

    std::vector<std::string>& events_of(const std::string& label) {
        return platform.windows.at(label)->events;
    }

    // Returns the listener id the command answers with, for later use with event_unlisten.
    Json listen(const std::string& label, const std::string& event) {
        const auto answer = call(label, "event_listen", {{"event", event}});
        EXPECT_TRUE(answer.ok());
        return answer.ok() ? answer.json() : Json();
    }

    FakePlatform platform;
    CommandRegistry commands;
};

TEST_F(WindowCommands, ANewWindowIsAnnouncedToGrantedWindowsThatListen) {
    listen("main", "window-created");
    listen("other", "window-created");
    const auto answer = call("main", "window_create",
                             {{"label", "viewer-doc"},
                              {"url", "index.html#/viewer/documents/1"},
                              {"title", "Report"},
                              {"width", 900},
                              {"height", 700},
                              {"min_width", nullptr}});
    ASSERT_TRUE(answer.ok());
    ASSERT_EQ(platform.requests.size(), 1u);
    // A relative address gains a leading slash in the page the platform receives.
    EXPECT_EQ(platform.requests[0].page, "/index.html#/viewer/documents/1");
    EXPECT_EQ(platform.requests[0].width, 900);
    // A null min_width reaches the platform as 0, and center is set though the arguments never
    // asked for it.
    EXPECT_EQ(platform.requests[0].min_width, 0);
    EXPECT_TRUE(platform.requests[0].center);

    EXPECT_EQ(events_of("main"),
              std::vector<std::string>{R"(window-created {"label":"viewer-doc"})"});
    // The new page has not listened yet; the window outside the grant hears nothing.
    EXPECT_TRUE(events_of("viewer-doc").empty());
    EXPECT_TRUE(events_of("other").empty());
    // The list is in label order, as the fake platform's map keeps it.
    EXPECT_EQ(call("viewer-doc", "window_list").json(), Json({"main", "other", "viewer-doc"}));
}

TEST_F(WindowCommands, AWindowThatCannotBeMadeIsReportedAsAnError) {
    listen("main", "window-error");
    // Both creates answer ok even though neither window is made; the failure reaches listeners as
    // a window-error event instead.
    ASSERT_TRUE(call("main", "window_create", {{"label", "main"}, {"url", "index.html"}}).ok());
    ASSERT_TRUE(
        call("main", "window_create", {{"label", "viewer-x"}, {"url", "https://evil.example/"}})
            .ok());
    EXPECT_EQ(
        events_of("main"),
        (std::vector<std::string>{
            R"(window-error {"label":"main","error":"a window with this label exists"})",
            R"(window-error {"label":"viewer-x","error":"a window can only show the client's own pages"})"}));
    // Only the duplicate-label request reached the platform; the foreign address was refused
    // before it.
    EXPECT_EQ(platform.requests.size(), 1u);
}

TEST_F(WindowCommands, QueriesAnswerForTheCallerOrANamedWindow) {
    // A title with non-ASCII text must come back unchanged from window_get.
    ASSERT_TRUE(call("main", "window_set_title", {{"title", "Отчёт"}}).ok());
    const auto own = call("main", "window_get");
    ASSERT_TRUE(own.ok());
    EXPECT_EQ(own.json().at("label"), "main");
    EXPECT_EQ(own.json().at("title"), "Отчёт");
    EXPECT_EQ(own.json().at("inner_size"), Json({{"width", 1280}, {"height", 800}}));
    EXPECT_EQ(own.json().at("position"), Json({{"x", 5}, {"y", 0}}));
    EXPECT_EQ(own.json().at("focused"), true);
    EXPECT_EQ(own.json().at("theme"), "dark");

    EXPECT_EQ(call("main", "window_get", {{"label", "other"}}).json().at("focused"), false);
    // A label with no window fails rather than answering an empty state.
    EXPECT_FALSE(call("main", "window_get", {{"label", "viewer-gone"}}).ok());
    EXPECT_EQ(call("main", "webview_bounds").json(),
              Json({{"x", 0}, {"y", 0}, {"width", 1280}, {"height", 800}}));
}

TEST_F(WindowCommands, ActionsApplyToTheCallerAndFocusMayNameAWindow) {
    EXPECT_TRUE(call("main", "window_center").ok());
    EXPECT_TRUE(call("main", "window_focus", {{"label", "other"}}).ok());
    // Although "other" is named, the recorded action is "close main": close applies to the caller,
    // while focus honours the label.
    EXPECT_TRUE(call("main", "window_close", {{"label", "other"}}).ok());
    // Focus on a missing window is still passed to the platform, which records it and reports
    // failure.
    EXPECT_FALSE(call("main", "window_focus", {{"label", "viewer-none"}}).ok());
    const auto devtools = call("main", "webview_toggle_devtools");
    ASSERT_FALSE(devtools.ok());
    // The platform's refusal message is passed to the page unchanged.
    EXPECT_EQ(devtools.error().message, "developer tools are not available in this build");
    EXPECT_EQ(platform.actions,
              (std::vector<std::string>{"center main", "focus other", "close main",
                                        "focus viewer-none", "devtools main"}));
}

TEST_F(WindowCommands, EventsReachTheGrantedWindowsThatListen) {
    // A third window, id 3, so events can be sent to a window other than the two built-in ones.
    platform.add("viewer-1");
    listen("main", "refresh");
    listen("viewer-1", "refresh");
    listen("viewer-1", "ping");
    listen("other", "ping");
    // An emit reaches every granted window that listens for that event, including the sender.
    ASSERT_TRUE(
        call("viewer-1", "event_emit", {{"event", "refresh"}, {"payload", {{"n", 1}}}}).ok());
    ASSERT_TRUE(call("main", "event_emit_to",
                     {{"target", "viewer-1"}, {"event", "ping"}, {"payload", nullptr}})
                    .ok());
    // The emit succeeds even though "other" is outside the grant and receives nothing.
    ASSERT_TRUE(call("main", "event_emit_to", {{"target", "other"}, {"event", "ping"}}).ok());
    EXPECT_EQ(events_of("main"), std::vector<std::string>{R"(refresh {"n":1})"});
    EXPECT_EQ(events_of("viewer-1"), (std::vector<std::string>{R"(refresh {"n":1})", "ping null"}));
    EXPECT_TRUE(events_of("other").empty());
}

TEST_F(WindowCommands, AStoppedListenerHearsNothingMoreAndOthersKeepListening) {
    const auto first = listen("main", "refresh");
    listen("main", "ping");
    ASSERT_TRUE(call("main", "event_unlisten", {{"id", first}}).ok());
    // Stopping it again, or an id the page never had, changes nothing.
    EXPECT_TRUE(call("main", "event_unlisten", {{"id", first}}).ok());
    EXPECT_TRUE(call("main", "event_unlisten", {{"id", std::uint32_t{999}}}).ok());
    ASSERT_TRUE(call("main", "event_emit", {{"event", "refresh"}}).ok());
    ASSERT_TRUE(call("main", "event_emit", {{"event", "ping"}}).ok());
    // Only the refresh listener was removed; the ping listener on the same window still hears its
    // event.
    EXPECT_EQ(events_of("main"), std::vector<std::string>{"ping null"});
}

TEST_F(WindowCommands, ListenerIdsMustBeIds) {
    // A string, a negative number, a fraction and a value beyond 32 bits are each refused; the
    // refusal is thrown from the handler call rather than returned as a failed outcome.
    for (const Json& id : {Json("1"), Json(-1), Json(1.5), Json(std::uint64_t{1} << 40)}) {
        EXPECT_THROW((void)call("main", "event_unlisten", {{"id", id}}), ArgumentError)
            << id.dump();
    }
}

// A call from a window that has closed reaches the host after a new window took its label: the
// listener must not be added to the new window.
TEST_F(WindowCommands, AListenCallFromAClosedWindowDoesNotReachItsSuccessor) {
    platform.add("viewer-1");
    // Keeps the first instance's id before a new window takes over its label.
    const WindowId closed = platform.windows.at("viewer-1")->id();
    platform.add("viewer-1");
    // The call carries the label "viewer-1" but the old instance's id, as a late call from the
    // closed window would.
    const auto answer = call("viewer-1", "event_listen", {{"event", "ping"}}, closed);
    ASSERT_FALSE(answer.ok());
    ASSERT_TRUE(call("main", "event_emit_to", {{"target", "viewer-1"}, {"event", "ping"}}).ok());
    // The successor never gained a listener, so a targeted ping delivers nothing to it.
    EXPECT_TRUE(events_of("viewer-1").empty());
}

struct PageCase {
    const char* address;
    const char* page;  // null when refused
};

class PagePaths : public ::testing::TestWithParam<PageCase> {};

TEST_P(PagePaths, StayOnThePageOrigin) {
    // page_path_of is checked on its own, without the platform or commands.
    const auto page = page_path_of(GetParam().address);
    if (GetParam().page == nullptr) {
        EXPECT_FALSE(page.ok()) << GetParam().address;
    } else {
        ASSERT_TRUE(page.ok()) << GetParam().address;
        EXPECT_EQ(page.value(), GetParam().page);
    }
}

// Accepted are relative and absolute paths, the host's own scheme on localhost reduced to its
// path, and a colon inside the fragment; other schemes, protocol-relative addresses, a host that
// only begins with localhost, an empty address and an embedded newline are all refused.
INSTANTIATE_TEST_SUITE_P(
    Table, PagePaths,
    ::testing::Values(PageCase{"index.html#/viewer/documents/1", "/index.html#/viewer/documents/1"},
                      PageCase{"/index.html", "/index.html"},
                      PageCase{"veyrak://localhost/index.html#/x", "/index.html#/x"},
                      PageCase{"index.html#/a:b", "/index.html#/a:b"},
                      PageCase{"https://example.com/", nullptr},
                      PageCase{"javascript:alert(1)", nullptr},
                      PageCase{"file:///etc/passwd", nullptr}, PageCase{"//example.com/x", nullptr},
                      PageCase{"veyrak://localhost.evil/x", nullptr}, PageCase{"", nullptr},
                      PageCase{"index.html\n#x", nullptr}));

}  // namespace
