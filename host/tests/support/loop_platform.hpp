// A platform for tests whose main thread is a TestLoop: windows are plain objects that record the
// events their page receives, and closing one destroys it (and its drop handling) at once.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/platform.hpp"
#include "core/services/drop_delivery.hpp"
#include "core/services/window_service.hpp"
#include "test_loop.hpp"

namespace veyrak::host::testing {

// Delivered events are appended to a list shared with the platform, and each window owns its own
// drop handling bound to the main-thread queue.
class LoopWindow final : public Window {
  public:
    LoopWindow(std::string label, WindowId id, Executor& main_thread,
               std::shared_ptr<std::vector<std::string>> events)
        : label_(std::move(label)),
          id_(id),
          events_(std::move(events)),
          drops_(*this, main_thread, true) {}
    const std::string& label() const override { return label_; }
    WindowId id() const override { return id_; }
    EventListeners& listeners() override { return listeners_; }
    void deliver_event(std::string_view event, const Json& payload) override {
        events_->push_back(label_ + " " + std::string(event) + " " + payload.dump());
    }
    DropDelivery& drops() { return drops_; }

  private:
    std::string label_;
    WindowId id_;
    EventListeners listeners_;
    // Outlives the window, so a test can read what a closed window's page received.
    std::shared_ptr<std::vector<std::string>> events_;
    // Erasing the window from the platform's map destroys this at once, on the thread that called
    // close.
    DropDelivery drops_;
};

class LoopPlatform final : public Platform, public WindowControl {
  public:
    LoopPlatform(TestLoop& loop, Executor& workers) : loop_(loop), workers_(workers) {}

    // Reopening a label replaces and destroys the old window and gives the new one a fresh id;
    // next_id_ only grows, so ids never repeat within one platform.
    LoopWindow& open(const std::string& label) {
        auto& window = windows_[label];
        // All windows share one events list, so events sent to different windows keep their
        // relative order in it.
        window = std::make_unique<LoopWindow>(label, next_id_++, *loop_.queue, events);
        return *window;
    }

    Executor& main_thread() override { return *loop_.queue; }
    Executor& workers() override { return workers_; }
    Window* find_window(std::string_view label) override {
        const auto found = windows_.find(std::string(label));
        return found == windows_.end() ? nullptr : found->second.get();
    }
    std::vector<std::string> window_labels() const override {
        std::vector<std::string> labels;
        for (const auto& [label, window] : windows_) labels.push_back(label);
        return labels;
    }

    // Never refuses: a request for an existing label replaces that window through open.
    Check create(const WindowRequest& request) override {
        open(request.label);
        return Done{};
    }
    // Queries answer nothing and actions report failure; only listing, finding, creating and
    // closing do real work here.
    std::optional<WindowState> state(const std::string&) override { return std::nullopt; }
    std::optional<Rectangle> webview_bounds(const std::string&) override { return std::nullopt; }
    bool set_title(const std::string&, const std::string&) override { return false; }
    bool center(const std::string&) override { return false; }
    bool focus(const std::string&) override { return false; }
    Check toggle_devtools(const std::string&) override { return refuse("not in tests"); }
    // Records the label even when no such window exists; the result says whether a window was
    // actually destroyed.
    bool close(const std::string& label) override {
        closed.push_back(label);
        return windows_.erase(label) > 0;
    }

    std::shared_ptr<std::vector<std::string>> events = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> closed;

  private:
    TestLoop& loop_;
    Executor& workers_;
    WindowId next_id_ = 1;
    // The map keeps labels sorted, so window_labels lists them in label order rather than opening
    // order.
    std::map<std::string, std::unique_ptr<LoopWindow>> windows_;
};

}  // namespace veyrak::host::testing
