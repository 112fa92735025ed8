// Operating-system file drags over a web view: the web view never sees them (so it cannot navigate
// to a dropped file); the page gets drag-drop events with the paths and logical positions instead.
// Drags that start inside the page are left to the web view.
#pragma once

#include <webkit2/webkit2.h>

#include "core/services/drop_controller.hpp"
#include "platform/platform.hpp"

namespace veyrak::host::gtk {

class FileDrop {
  public:
    // With deliver_events false, drops are still kept from the web view but the page hears nothing.
    FileDrop(WebKitWebView* view, Window& window, bool deliver_events);
    ~FileDrop();
    FileDrop(const FileDrop&) = delete;
    FileDrop& operator=(const FileDrop&) = delete;

  private:
    static gboolean on_motion(GtkWidget* view, GdkDragContext* context, gint x, gint y, guint time,
                              gpointer self);
    static void on_leave(GtkWidget* view, GdkDragContext* context, guint time, gpointer self);
    static gboolean on_drop(GtkWidget* view, GdkDragContext* context, gint x, gint y, guint time,
                            gpointer self);
    static void on_data_received(GtkWidget* view, GdkDragContext* context, gint x, gint y,
                                 GtkSelectionData* data, guint info, guint time, gpointer self);
    static gboolean on_leave_settled(gpointer self);

    void apply(const DropController::Step& step, GdkDragContext* context, guint time);

    WebKitWebView* view_;
    Window& window_;
    bool deliver_events_;
    DropController controller_;
    guint settle_source_ = 0;
};

}  // namespace veyrak::host::gtk
