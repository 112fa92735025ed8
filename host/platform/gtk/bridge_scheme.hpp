// The bridge's transport: POST requests to ipc://localhost/<command> from the host's own web views.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "core/bridge/dispatcher.hpp"
#include "platform/gtk/app_window.hpp"

namespace veyrak::host::gtk {

class BridgeScheme {
  public:
    // Null when the web view is not one of the host's windows.
    using WindowOfView = std::function<const AppWindow*(WebKitWebView*)>;

    BridgeScheme(const Dispatcher& dispatcher, Executor& main_thread, WindowOfView window_of);

    // Main thread. Finishes the request exactly once, possibly later from a worker's result.
    void handle(WebKitURISchemeRequest* request) const;

  private:
    const Dispatcher& dispatcher_;
    Executor& main_thread_;
    WindowOfView window_of_;
};

}  // namespace veyrak::host::gtk
