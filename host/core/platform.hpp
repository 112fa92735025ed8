// What the host's core asks of the windowing platform without knowing it: the main thread, the
// workers, and the host's own windows. Core owns this seam; the GTK backend implements it and core
// never includes anything of the backend.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/bridge/call.hpp"
#include "core/services/event_listeners.hpp"
#include "core/util/executor.hpp"

namespace veyrak::host {

class Window {
  public:
    virtual ~Window() = default;
    virtual const std::string& label() const = 0;
    virtual WindowId id() const = 0;
    // The events the page currently listens to; emptied when the page loads again.
    virtual EventListeners& listeners() = 0;
    // Calls the page's event receiver with the event name and its payload as JSON arguments,
    // whether or not the page listens (the event service checks that).
    virtual void deliver_event(std::string_view event, const Json& payload) = 0;
};

class Platform {
  public:
    virtual ~Platform() = default;
    // Runs work on the thread that owns every window and web view.
    virtual Executor& main_thread() = 0;
    // Runs heavy work (decoding, reading) away from the main thread.
    virtual Executor& workers() = 0;
    // Main thread only. Null when no window has the label.
    virtual Window* find_window(std::string_view label) = 0;
    virtual std::vector<std::string> window_labels() const = 0;
};

}  // namespace veyrak::host
