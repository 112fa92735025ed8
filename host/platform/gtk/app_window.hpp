// One top-level window with its web view: native frame, sizes, dark background before the page
// paints, the injected bridge, and the guards against leaving the app or losing the web process.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "core/platform.hpp"
#include "platform/gtk/file_drop.hpp"
#include "platform/gtk/window_hooks.hpp"

namespace veyrak::host::gtk {

struct WindowOptions {
    std::string label;
    std::string title;
    std::string address;  // on the page origin
    int width = 1280;
    int height = 800;
    int min_width = 960;
    int min_height = 600;
    bool file_drop = true;  // operating-system file drops reach the page as drag-drop events
};

class AppWindow final : public Window {
  public:
    // on_destroyed runs when the native window is gone; the owner then drops this object.
    AppWindow(WebKitWebContext* context, WindowId id, WindowOptions options,
              const WindowHooks& hooks, Executor& main_thread,
              std::function<void(AppWindow&)> on_destroyed);
    AppWindow(const AppWindow&) = delete;
    AppWindow& operator=(const AppWindow&) = delete;

    const std::string& label() const override { return options_.label; }
    WindowId id() const override { return id_; }
    EventListeners& listeners() override { return listeners_; }
    void deliver_event(std::string_view event, const Json& payload) override;

    GtkWindow* native() const { return window_; }
    WebKitWebView* view() const { return view_; }
    // Whether the web view still shows a page of the app's own origin.
    bool shows_page_origin() const;

  private:
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static void on_web_process_terminated(WebKitWebView* view,
                                          WebKitWebProcessTerminationReason reason, gpointer self);
    static void on_destroy(GtkWidget* widget, gpointer self);

    WindowId id_;
    WindowOptions options_;
    const WindowHooks& hooks_;
    EventListeners listeners_;
    std::function<void(AppWindow&)> on_destroyed_;
    GtkWindow* window_ = nullptr;
    WebKitWebView* view_ = nullptr;
    int crashes_ = 0;
    std::unique_ptr<FileDrop> file_drop_;
};

}  // namespace veyrak::host::gtk
