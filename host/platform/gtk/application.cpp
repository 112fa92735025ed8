// Start-up order: display, dark preference, web context (sandbox, schemes) before the first web
// view, then the main window from GtkApplication's activate.
#include "platform/gtk/application.hpp"

#include <gtk/gtk.h>

#include <cstdlib>
#include <optional>

#include "core/assets/content_security_policy.hpp"
#include "core/bridge/bridge_runtime.hpp"
#include "core/bridge/wire.hpp"
#include "core/util/startup_trace.hpp"
#include "platform/gtk/asset_scheme.hpp"
#include "platform/gtk/bridge_scheme.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/injected_scripts.hpp"
#include "platform/gtk/window_icon.hpp"

namespace veyrak::host::gtk {

namespace {

// Four worker threads with room for 256 queued tasks; both go straight to the WorkerPool built in
// the constructor.
constexpr std::size_t kWorkerThreads = 4;
constexpr std::size_t kWorkerQueueLimit = 256;
// Both schemes are registered on the web context in run and then marked secure and CORS-enabled in
// the same loop, so the page on the first can call the second.
constexpr const char* kPageScheme = "veyrak";
constexpr const char* kBridgeScheme = "ipc";

// Tells an unset or empty DISPLAY apart from one that is set but could not be opened, so the
// StartupError names the actual cause.
std::string display_failure() {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') return "cannot open a display: DISPLAY is not set";
    return std::string("cannot open the display ") + display;
}

// Gives every GTK window on the default screen the same dark colour the web view uses, so the
// frame never flashes light before the page paints; it needs the display opened in the
// constructor.
void apply_window_background() {
    const GObjectPtr<GtkCssProvider> css(gtk_css_provider_new());
    gtk_css_provider_load_from_data(css.get(), "window { background-color: #0B0B0C; }", -1,
                                    nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(),
                                              GTK_STYLE_PROVIDER(css.get()),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

// Everything that exists only while the loop runs.
struct Application::Engine {
    // Members are built in declaration order, so runtime exists before bridge takes a reference to
    // it; the lambda looks windows up in app.windows_ at call time, and context stays empty until
    // run fills it.
    Engine(Application& app, const CommandRegistry& commands)
        : runtime(commands, app.workers_, app.main_thread_.queue()),
          assets(app.config_.assets, content_security_policy(injected_script_hashes())),
          bridge(runtime, [&app](WebKitWebView* view) { return app.window_of(view); }) {}

    BridgeRuntime runtime;
    AssetServer assets;
    BridgeScheme bridge;
    GObjectPtr<WebKitWebContext> context;
    // Set by the activate handler when the main window cannot be built; run rethrows it once the
    // loop has ended.
    std::optional<std::string> failure;
};

// gtk_init_check runs here rather than in run so that a missing display fails before any engine,
// worker task or window exists.
Application::Application(HostConfig config)
    : config_(std::move(config)), workers_(kWorkerThreads, kWorkerQueueLimit) {
    g_set_prgname(config_.application_id.c_str());
    if (!gtk_init_check(nullptr, nullptr)) throw StartupError(display_failure());
}

Application::~Application() {
    // Normally done when the loop ended; here for a run that never started or threw.
    workers_.stop();
    main_thread_.close();
    // Windows use the engine's context, so they go first. Destroying one erases it from windows_,
    // hence the move.
    auto windows = std::move(windows_);
    // A moved-from map is only valid, not guaranteed empty; clearing it makes the erase done by
    // each closing window a no-op while the local map keeps the window alive.
    windows_.clear();
    // Each destroy fires the window's on_destroyed callback, which reports the close through the
    // hooks before the window object is freed with the local map.
    for (auto& [view, window] : windows) gtk_widget_destroy(GTK_WIDGET(window->native()));
}

// The engine's own data goes into a webkit folder beneath this directory.
std::filesystem::path application_data_dir(const std::string& application_id) {
    return std::filesystem::path(g_get_user_data_dir()) / application_id;
}

int Application::run(const CommandRegistry& commands) {
    // The engine must exist before any web view, because the scheme handlers and window lookups
    // all go through it.
    engine_ = std::make_unique<Engine>(*this, commands);
    startup_step("workers, asset table and policy ready");
    g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    apply_window_background();
    install_window_icon(engine_->assets);

    // Website data sits under the application's data folder and the cache under the user cache
    // folder, both named by the application id.
    const auto data = application_data_dir(config_.application_id) / "webkit";
    const auto cache = std::filesystem::path(g_get_user_cache_dir()) / config_.application_id;
    const GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    engine_->context.reset(webkit_web_context_new_with_website_data_manager(data_manager.get()));
    auto* context = engine_->context.get();
    // Off unless asked for, and only possible before the first web process starts.
    webkit_web_context_set_sandbox_enabled(context, TRUE);
    // The handlers get engine_.get() with no destroy notify; that pointer stays valid because
    // engine_ is never reset in this class.
    webkit_web_context_register_uri_scheme(
        context, kPageScheme,
        [](WebKitURISchemeRequest* request, gpointer engine) {
            serve_asset_request(static_cast<Engine*>(engine)->assets, request);
        },
        engine_.get(), nullptr);
    webkit_web_context_register_uri_scheme(
        context, kBridgeScheme,
        [](WebKitURISchemeRequest* request, gpointer engine) {
            static_cast<Engine*>(engine)->bridge.handle(request);
        },
        engine_.get(), nullptr);
    auto* security = webkit_web_context_get_security_manager(context);
    for (const auto* scheme : {kPageScheme, kBridgeScheme}) {
        webkit_security_manager_register_uri_scheme_as_secure(security, scheme);
        webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
    }
    startup_step("web context and schemes registered");

    // NON_UNIQUE makes each launch run on its own instead of handing over to an instance already
    // running.
    const GObjectPtr<GtkApplication> application(
        gtk_application_new(config_.application_id.c_str(), G_APPLICATION_NON_UNIQUE));
    g_signal_connect(application.get(), "activate",
                     G_CALLBACK(+[](GtkApplication* gtk_app, gpointer self) {
                         auto& app = *static_cast<Application*>(self);
                         startup_step("application activated");
                         // A C++ exception must not unwind through the GLib signal emission, so it
                         // is caught, stored in failure and the loop is asked to end.
                         try {
                             // With a start_page of "/index.html" the address becomes kPageOrigin
                             // followed by "/index.html"; a fragment in start_page is carried
                             // along unchanged.
                             app.open_window({"main", app.config_.product_name,
                                              std::string(kPageOrigin) + app.config_.start_page});
                         } catch (const std::exception& error) {
                             app.engine_->failure = error.what();
                             g_application_quit(G_APPLICATION(gtk_app));
                         }
                     }),
                     this);
    const int status = g_application_run(G_APPLICATION(application.get()), 0, nullptr);
    // The commands' services belong to the caller and go away once run returns: calls still on
    // the workers finish, and their answers and all other main-thread work are dropped.
    engine_->runtime.shut_down();
    // Thrown only after shut_down, so no worker still holds the commands when the caller unwinds.
    if (engine_->failure) throw StartupError(*engine_->failure);
    return status;
}

AppWindow& Application::open_window(WindowOptions options) {
    // The check comes before anything is built, so a duplicate label leaves no half-made window
    // behind; ids come from a counter that only grows.
    if (find_window(options.label) != nullptr) {
        throw std::invalid_argument("a window is already labelled " + options.label);
    }
    auto window =
        std::make_unique<AppWindow>(engine_->context.get(), next_window_id_++, std::move(options),
                                    window_hooks_, main_thread_, [this](AppWindow& closed) {
                                        // The hook sees the id before erase frees the window.
                                        if (window_hooks_.closed) window_hooks_.closed(closed.id());
                                        windows_.erase(closed.view());
                                    });
    auto& opened = *window;
    // Keyed by web view, so a scheme request finds its window with one map lookup; find_window, by
    // label, walks every entry.
    windows_.emplace(opened.view(), std::move(window));
    // Every window belongs to the application, so the process ends with the last one closed.
    if (auto* gtk_app = GTK_APPLICATION(g_application_get_default())) {
        gtk_application_add_window(gtk_app, opened.native());
    }
    return opened;
}

Window* Application::find_window(std::string_view label) {
    for (auto& [view, window] : windows_) {
        if (window->label() == label) return window.get();
    }
    return nullptr;
}

std::vector<std::string> Application::window_labels() const {
    std::vector<std::string> labels;
    for (const auto& [view, window] : windows_) labels.push_back(window->label());
    return labels;
}

// Returns null for any view not in the map, including one whose window has already closed; the
// bridge then treats the request as coming from a foreign view.
const AppWindow* Application::window_of(WebKitWebView* view) const {
    const auto found = windows_.find(view);
    return found == windows_.end() ? nullptr : found->second.get();
}

}  // namespace veyrak::host::gtk
