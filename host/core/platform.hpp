// What services may ask of the windowing platform without knowing it: the main thread, and the
// host's own windows by label. The GTK backend implements it; a service never includes GTK.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/outcome.hpp"
#include "core/util/executor.hpp"

namespace veyrak::host {

class Window {
  public:
    virtual ~Window() = default;
    virtual const std::string& label() const = 0;
    // Calls the page's event receiver with the event name and its payload as JSON arguments.
    virtual void deliver_event(std::string_view event, const Json& payload) = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;
    // Runs work on the thread that owns every window and web view.
    virtual Executor& main_thread() = 0;
    // Main thread only. Null when no window has the label.
    virtual Window* find_window(std::string_view label) = 0;
    virtual std::vector<std::string> window_labels() const = 0;
};

}  // namespace veyrak::host
