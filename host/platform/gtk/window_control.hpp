// Window queries and commands on the GTK windows of the application.
#pragma once

#include "core/services/window_service.hpp"
#include "platform/gtk/application.hpp"

namespace veyrak::host::gtk {

// Implements the host's window interface on top of the GTK application it holds by reference, so
// that application must outlive this object.
class WindowControl final : public veyrak::host::WindowControl {
  public:
    explicit WindowControl(Application& application) : application_(application) {}

    Check create(const WindowRequest& request) override;
    std::optional<WindowState> state(const std::string& label) override;
    std::optional<Rectangle> webview_bounds(const std::string& label) override;
    bool set_title(const std::string& label, const std::string& title) override;
    bool center(const std::string& label) override;
    bool close(const std::string& label) override;
    bool focus(const std::string& label) override;
    Check toggle_devtools(const std::string& label) override;

  private:
    // Label lookup shared by the commands above; it returns a pointer, which leaves room for a
    // label that names no window.
    AppWindow* find(const std::string& label);

    // Not owned: a reference bound once at construction, never reseated.
    Application& application_;
};

}  // namespace veyrak::host::gtk
