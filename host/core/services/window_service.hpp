// The bridge commands of windows and web views: further windows of the same client, window queries
// and commands. Window work runs on the main thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/bridge/command_registry.hpp"
#include "core/platform.hpp"
#include "core/services/result.hpp"

namespace veyrak::host {

struct WindowRequest {
    std::string label;
    std::string page;  // a path on the page origin, possibly with a fragment
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool center = true;
    bool resizable = true;
    bool file_drop = true;
};

struct Rectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct MonitorState {
    std::string name;
    Rectangle area;
    double scale_factor = 1;
};

struct WindowState {
    std::string title;
    Rectangle inner;  // position and size of the content area
    Rectangle outer;  // including the frame
    double scale_factor = 1;
    std::optional<MonitorState> monitor;
    bool maximized = false;
    bool minimized = false;
    bool fullscreen = false;
    bool focused = false;
    bool visible = false;
    bool dark = true;
};

// What the window commands need from the windowing platform. Main thread only; a label without a
// window answers nothing or false.
class WindowControl {
  public:
    virtual ~WindowControl() = default;
    virtual Check create(const WindowRequest& request) = 0;
    virtual std::optional<WindowState> state(const std::string& label) = 0;
    virtual std::optional<Rectangle> webview_bounds(const std::string& label) = 0;
    virtual bool set_title(const std::string& label, const std::string& title) = 0;
    virtual bool center(const std::string& label) = 0;
    virtual bool close(const std::string& label) = 0;
    virtual bool focus(const std::string& label) = 0;
    virtual Check toggle_devtools(const std::string& label) = 0;
};

// The page path a window_create address stands for: a path of the page origin ("index.html#/x",
// "/index.html", "veyrak://localhost/index.html#/x"); addresses of any other origin are refused.
Result<std::string> page_path_of(std::string_view address);

// The JSON form of a window's state that window_get answers.
Json window_state_json(const std::string& label, const WindowState& state);

void register_window_commands(CommandRegistry& commands, Platform& platform,
                              WindowControl& windows);

}  // namespace veyrak::host
