// The window follows one layout: 1280 × 800 logical pixels centred, at least 960 × 600, #0B0B0C
// behind the page, and a page that may never leave the app's origin.
#include "platform/gtk/app_window.hpp"

#include "core/bridge/wire.hpp"
#include "core/util/startup_trace.hpp"
#include "core/util/stderr_line.hpp"
#include "platform/gtk/injected_scripts.hpp"
#include "platform/gtk/link_policy.hpp"
#include "platform/gtk/page_timings.hpp"

namespace veyrak::host::gtk {

namespace {

// A web process that keeps crashing is not restarted for ever.
constexpr int kMaxWebProcessRestarts = 3;
constexpr GdkRGBA kBackground{11 / 255.0, 11 / 255.0, 12 / 255.0, 1.0};

bool on_page_origin(const char* address) {
    const std::string prefix = std::string(kPageOrigin) + "/";
    return address != nullptr && std::string_view(address).starts_with(prefix);
}

WebKitUserContentManager* content_manager_with_bridge() {
    auto* manager = webkit_user_content_manager_new();
    for (const auto text : injected_scripts()) {
        const std::string source(text);
        auto* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, script);
        webkit_user_script_unref(script);
    }
    return manager;
}

}  // namespace

AppWindow::AppWindow(WebKitWebContext* context, WindowId id, WindowOptions options,
                     const WindowHooks& hooks, Executor& main_thread,
                     std::function<void(AppWindow&)> on_destroyed)
    : id_(id), options_(std::move(options)), hooks_(hooks), on_destroyed_(std::move(on_destroyed)) {
    window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
    gtk_window_set_title(window_, options_.title.c_str());
    gtk_window_set_default_size(window_, options_.width, options_.height);
    GdkGeometry geometry{};
    geometry.min_width = options_.min_width;
    geometry.min_height = options_.min_height;
    gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    gtk_window_set_resizable(window_, TRUE);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);

    auto* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    auto* manager = content_manager_with_bridge();
    startup_step("bridge scripts added");
    view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                         "user-content-manager", manager, "settings", settings,
                                         nullptr));
    g_object_unref(manager);
    g_object_unref(settings);
    webkit_web_view_set_background_color(view_, &kBackground);
    startup_step("web view created");

    g_signal_connect(view_, "load-changed", G_CALLBACK(on_load_changed), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_web_process_terminated), this);
    g_signal_connect(window_, "destroy", G_CALLBACK(on_destroy), this);
    file_drop_ = std::make_unique<FileDrop>(view_, *this, main_thread, options_.file_drop);

    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    webkit_web_view_load_uri(view_, options_.address.c_str());
    startup_step("page load requested");
    gtk_widget_show_all(GTK_WIDGET(window_));
    gtk_window_present(window_);
    startup_step("window shown");
}

bool AppWindow::shows_page_origin() const {
    return on_page_origin(webkit_web_view_get_uri(view_));
}

void AppWindow::deliver_event(std::string_view event, const Json& payload) {
    const std::string name(event);
    const auto payload_json = payload.dump(-1, ' ', false, Json::error_handler_t::replace);
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "event", g_variant_new_string(name.c_str()));
    g_variant_builder_add(&arguments, "{sv}", "payload",
                          g_variant_new_string(payload_json.c_str()));
    webkit_web_view_call_async_javascript_function(
        view_, "window.__veyrakDeliverEvent(event, payload);", -1,
        g_variant_builder_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
}

// Leaving the app's origin would strand the window on a foreign page with no way back, so a
// top-level load elsewhere is stopped and the app's page is shown again. A navigation started by
// the page still reports the old address when it starts, so the committed address is checked as
// well.
void AppWindow::on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    // The page's listeners went with the old document.
    if (event == WEBKIT_LOAD_STARTED) static_cast<AppWindow*>(self)->listeners_.clear();
    if (event == WEBKIT_LOAD_COMMITTED) startup_step("page committed");
    if (event == WEBKIT_LOAD_FINISHED) {
        startup_step("page loaded");
        if (startup_trace_enabled()) report_page_timings_later(view);
        return;
    }
    if (on_page_origin(webkit_web_view_get_uri(view))) return;
    // Stopping alone leaves the view blank, so the app's page is loaded again.
    webkit_web_view_stop_loading(view);
    webkit_web_view_load_uri(view, static_cast<AppWindow*>(self)->options_.address.c_str());
}

// The page cannot open windows of its own; document windows go through the host's window service.
// A new-window request (a link in a frame, where the injected link script does not run, or a
// script's window.open) goes to the system's handler under the link rules, or nowhere.
gboolean AppWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const auto address = new_window_address_for_opener(action);
    const auto& hooks = static_cast<AppWindow*>(self)->hooks_;
    if (address && hooks.open_externally) hooks.open_externally(*address);
    webkit_policy_decision_ignore(decision);
    return TRUE;
}

void AppWindow::on_web_process_terminated(WebKitWebView* view,
                                          WebKitWebProcessTerminationReason reason, gpointer self) {
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
    auto& window = *static_cast<AppWindow*>(self);
    const std::string cause =
        reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? "ran out of memory" : "crashed";
    if (++window.crashes_ > kMaxWebProcessRestarts) {
        write_stderr_line("veyrak: the page of window \"" + window.label() + "\" " + cause +
                          " again; closing the window\n");
        gtk_widget_destroy(GTK_WIDGET(window.window_));
        return;
    }
    write_stderr_line("veyrak: the page of window \"" + window.label() + "\" " + cause +
                      "; reloading it\n");
    webkit_web_view_load_uri(view, window.options_.address.c_str());
}

void AppWindow::on_destroy(GtkWidget*, gpointer self) {
    auto& window = *static_cast<AppWindow*>(self);
    // The owner deletes this object next; the dying view must not call back into it.
    g_signal_handlers_disconnect_by_data(window.view_, self);
    window.on_destroyed_(window);
}

}  // namespace veyrak::host::gtk
