// The bridge's transport: POST requests to ipc://localhost/<command> from the host's own web views.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>

#include "core/bridge/bridge_runtime.hpp"
#include "platform/gtk/app_window.hpp"

namespace veyrak::host::gtk {

class BridgeScheme {
  public:
    // Null when the web view is not one of the host's windows.
    using WindowOfView = std::function<const AppWindow*(WebKitWebView*)>;

    BridgeScheme(const BridgeRuntime& runtime, WindowOfView window_of);

    // Main thread. Finishes the request at most once, possibly later with a worker's answer; a
    // request still unanswered when the host shuts down is released without an answer.
    void handle(WebKitURISchemeRequest* request) const;

  private:
    const BridgeRuntime& runtime_;
    WindowOfView window_of_;
};

}  // namespace veyrak::host::gtk
