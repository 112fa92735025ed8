// Operating-system file drags over a web view: the web view never sees them (so it cannot navigate
// to a dropped file); the page gets drag-drop events with the paths and logical positions instead.
// Drags that start inside the page are left to the web view.
#pragma once

#include <webkit2/webkit2.h>

#include "core/platform.hpp"
#include "core/services/drop_delivery.hpp"

namespace veyrak::host::gtk {

class FileDrop {
  public:
    // With deliver_events false, drops are still kept from the web view but the page hears nothing.
    FileDrop(WebKitWebView* view, Window& window, Executor& main_thread, bool deliver_events);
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

    void apply(const DropController::Step& step, GdkDragContext* context, guint time);

    WebKitWebView* view_;
    DropDelivery delivery_;
};

}  // namespace veyrak::host::gtk
