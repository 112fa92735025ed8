// Sizes and positions are logical pixels, as GTK 3 reports them. Positioning is honoured on X11 and
// ignored by Wayland compositors.
#include "platform/gtk/window_control.hpp"

#include <gtk/gtk.h>

#include <exception>

#include "core/bridge/wire.hpp"

namespace veyrak::host::gtk {

namespace {

// Used when a request gives a width or height of zero or less.
constexpr int kDefaultWidth = 1024;
constexpr int kDefaultHeight = 768;

Rectangle rectangle_of(const GdkRectangle& area) {
    return {area.x, area.y, area.width, area.height};
}

// Null until the window is realized or when no monitor is found; a monitor without a model gets an
// empty model string.
std::optional<MonitorState> monitor_of(GtkWindow* window) {
    auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(window));
    if (gdk_window == nullptr) return std::nullopt;
    auto* monitor =
        gdk_display_get_monitor_at_window(gdk_window_get_display(gdk_window), gdk_window);
    if (monitor == nullptr) return std::nullopt;
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor, &area);
    const char* model = gdk_monitor_get_model(monitor);
    return MonitorState{model != nullptr ? model : "", rectangle_of(area),
                        static_cast<double>(gdk_monitor_get_scale_factor(monitor))};
}

}  // namespace

// A window with this label that is not an AppWindow yields null, just as a missing one does, so
// every method below treats it as absent.
AppWindow* WindowControl::find(const std::string& label) {
    return dynamic_cast<AppWindow*>(application_.find_window(label));
}

// A duplicate label is refused before anything opens; an exception from open_window becomes the
// refusal text.
Check WindowControl::create(const WindowRequest& request) {
    if (find(request.label) != nullptr)
        return refuse("a window is already labelled " + request.label);
    try {
        // The page is appended to kPageOrigin as it stands, with no separator added.
        auto& window = application_.open_window(
            {.label = request.label,
             .title = request.title,
             .address = std::string(kPageOrigin) + request.page,
             .width = request.width > 0 ? request.width : kDefaultWidth,
             .height = request.height > 0 ? request.height : kDefaultHeight,
             .min_width = request.min_width,
             .min_height = request.min_height,
             .file_drop = request.file_drop});
        gtk_window_set_resizable(window.native(), request.resizable);
        // Without center, the position is reset to none; otherwise open_window's placement is
        // kept.
        if (!request.center) gtk_window_set_position(window.native(), GTK_WIN_POS_NONE);
    } catch (const std::exception& error) {
        return refuse(error.what());
    }
    return Done{};
}

std::optional<WindowState> WindowControl::state(const std::string& label) {
    auto* window = find(label);
    if (window == nullptr) return std::nullopt;
    GtkWindow* native = window->native();
    WindowState state;
    state.title = gtk_window_get_title(native) != nullptr ? gtk_window_get_title(native) : "";
    gtk_window_get_size(native, &state.inner.width, &state.inner.height);
    gtk_window_get_position(native, &state.outer.x, &state.outer.y);
    // The inner origin is the window's reported position. The outer rectangle is replaced by the
    // frame extents once a GDK window exists.
    state.inner.x = state.outer.x;
    state.inner.y = state.outer.y;
    if (auto* gdk_window = gtk_widget_get_window(GTK_WIDGET(native))) {
        GdkRectangle frame{};
        gdk_window_get_frame_extents(gdk_window, &frame);
        state.outer = rectangle_of(frame);
        const auto flags = gdk_window_get_state(gdk_window);
        state.minimized = (flags & GDK_WINDOW_STATE_ICONIFIED) != 0;
        state.fullscreen = (flags & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    } else {
        // An unrealized window has no frame yet, so its outer size is taken to be its inner size.
        state.outer.width = state.inner.width;
        state.outer.height = state.inner.height;
    }
    state.scale_factor = gtk_widget_get_scale_factor(GTK_WIDGET(native));
    state.monitor = monitor_of(native);
    state.maximized = gtk_window_is_maximized(native);
    state.focused = gtk_window_is_active(native);
    state.visible = gtk_widget_get_visible(GTK_WIDGET(native));
    // dark comes from the global GTK setting, so every window reports the same value.
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
    state.dark = dark;
    return state;
}

// The allocation is relative to the view's parent, in logical pixels.
std::optional<Rectangle> WindowControl::webview_bounds(const std::string& label) {
    auto* window = find(label);
    if (window == nullptr) return std::nullopt;
    GtkAllocation allocation{};
    gtk_widget_get_allocation(GTK_WIDGET(window->view()), &allocation);
    return rectangle_of(allocation);
}

bool WindowControl::set_title(const std::string& label, const std::string& title) {
    auto* window = find(label);
    if (window == nullptr) return false;
    gtk_window_set_title(window->native(), title.c_str());
    return true;
}

bool WindowControl::center(const std::string& label) {
    auto* window = find(label);
    if (window == nullptr) return false;
    const auto monitor = monitor_of(window->native());
    // With no known monitor, the window stays where it is and the call still reports true.
    if (!monitor) return true;
    int width = 0;
    int height = 0;
    gtk_window_get_size(window->native(), &width, &height);
    // For example, a 1024×768 window on a monitor at x 1920, 1920×1080 in size, moves to x = 1920
    // + 896/2 = 2368 and y = 0 + 312/2 = 156.
    gtk_window_move(window->native(), monitor->area.x + (monitor->area.width - width) / 2,
                    monitor->area.y + (monitor->area.height - height) / 2);
    return true;
}

bool WindowControl::close(const std::string& label) {
    auto* window = find(label);
    if (window == nullptr) return false;
    // This asks the window to close as its close button would, so the window's own close handlers
    // still run; true means only that the request was made.
    gtk_window_close(window->native());
    return true;
}

bool WindowControl::focus(const std::string& label) {
    auto* window = find(label);
    if (window == nullptr) return false;
    gtk_window_present(window->native());
    return true;
}

// Developer extras are off in every build the user gets, so the inspector has nothing to show.
Check WindowControl::toggle_devtools(const std::string& label) {
    auto* window = find(label);
    if (window == nullptr) return refuse("no window labelled " + label);
    auto* settings = webkit_web_view_get_settings(window->view());
    // A view whose settings have developer extras off refuses here.
    if (!webkit_settings_get_enable_developer_extras(settings)) {
        return refuse("developer tools are not available in this build");
    }
    auto* inspector = webkit_web_view_get_inspector(window->view());
    // An inspector that is attached or has its own web view counts as open and is closed;
    // otherwise it is shown.
    if (webkit_web_inspector_is_attached(inspector) ||
        webkit_web_inspector_get_web_view(inspector) != nullptr) {
        webkit_web_inspector_close(inspector);
    } else {
        webkit_web_inspector_show(inspector);
    }
    return Done{};
}

}  // namespace veyrak::host::gtk
