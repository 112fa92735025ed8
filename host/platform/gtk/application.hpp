// The GTK application: display check, web context with the two schemes, the windows, the main loop.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "core/assets/asset_table.hpp"
#include "core/bridge/command_registry.hpp"
#include "core/platform.hpp"
#include "core/util/worker_pool.hpp"
#include "platform/gtk/app_window.hpp"
#include "platform/gtk/main_thread.hpp"

namespace veyrak::host::gtk {

// The application could not be built or started; main reports it and exits with 101.
class StartupError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// <user data dir>/<application id>: the store file and the web engine's data live here.
std::filesystem::path application_data_dir(const std::string& application_id);

struct HostConfig {
    std::string application_id;  // also names the data folder
    std::string product_name;    // the main window's title
    std::span<const AssetEntry> assets;
    std::string start_page = "/index.html";  // may carry a fragment
};

class Application final : public Platform {
  public:
    // Checks the display before anything else; throws StartupError without one.
    explicit Application(HostConfig config);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the main window and runs until the last window closes; throws StartupError when the
    // window cannot be built. Returns the loop's exit status. Once it returns, no call or
    // main-thread work touches the commands' services any more, so they may go.
    int run(const CommandRegistry& commands);

    // Main thread. Opens a further window of the same client; its label must be unused.
    AppWindow& open_window(WindowOptions options);
    // What every window gets from the native services; set before run.
    void set_window_hooks(WindowHooks hooks) { window_hooks_ = std::move(hooks); }

    Executor& main_thread() override { return main_thread_; }
    Executor& workers() override { return workers_; }
    Window* find_window(std::string_view label) override;
    std::vector<std::string> window_labels() const override;

  private:
    struct Engine;

    const AppWindow* window_of(WebKitWebView* view) const;

    HostConfig config_;
    MainThread main_thread_;
    WorkerPool workers_;
    std::unique_ptr<Engine> engine_;
    WindowHooks window_hooks_;
    WindowId next_window_id_ = 1;
    std::map<WebKitWebView*, std::unique_ptr<AppWindow>> windows_;
};

}  // namespace veyrak::host::gtk
