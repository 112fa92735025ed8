// GTK reports a drop as leave, then drop, then the data; the controller keeps that sequence and
// this file only adapts the signals. Handlers connected here run before the web view's own and stop
// the emission, so the web view never handles a file drag from outside.
#include "platform/gtk/file_drop.hpp"

#include <string_view>

namespace veyrak::host::gtk {

namespace {

// The only target accepted: a file drag from another program offers its addresses as a URI list,
// and apply asks for exactly this target once the controller wants the data.
constexpr const char* kUriListTarget = "text/uri-list";

// From another program (no source widget in this process) and carrying file addresses.
bool is_external_file_drag(GdkDragContext* context) {
    // A source widget in this process means the drag started inside the page, so every handler
    // leaves it to the web view by returning FALSE or returning early.
    if (gtk_drag_get_source_widget(context) != nullptr) return false;
    const GdkAtom uri_list = gdk_atom_intern_static_string(kUriListTarget);
    // Each offered target is checked; a drag that offers text or images but no URI list is not
    // treated as a file drag.
    for (GList* target = gdk_drag_context_list_targets(context); target != nullptr;
         target = target->next) {
        if (GDK_POINTER_TO_ATOM(target->data) == uri_list) return true;
    }
    return false;
}

}  // namespace

// All four handlers get this object as their data, and the destructor disconnects by that same
// pointer, which is why copying is deleted.
FileDrop::FileDrop(WebKitWebView* view, Window& window, Executor& main_thread, bool deliver_events)
    : view_(view), delivery_(window, main_thread, deliver_events) {
    g_signal_connect(view_, "drag-motion", G_CALLBACK(on_motion), this);
    g_signal_connect(view_, "drag-leave", G_CALLBACK(on_leave), this);
    g_signal_connect(view_, "drag-drop", G_CALLBACK(on_drop), this);
    g_signal_connect(view_, "drag-data-received", G_CALLBACK(on_data_received), this);
}

FileDrop::~FileDrop() {
    g_signal_handlers_disconnect_by_data(view_, this);
}

// Every controller step is passed to the delivery, which sends the page its events; when
// delivery_.apply returns true, the URI list is requested, and it comes back later through
// on_data_received.
void FileDrop::apply(const DropController::Step& step, GdkDragContext* context, guint time) {
    if (delivery_.apply(step)) {
        gtk_drag_get_data(GTK_WIDGET(view_), context, gdk_atom_intern_static_string(kUriListTarget),
                          time);
    }
}

gboolean FileDrop::on_motion(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                             gpointer self) {
    if (!is_external_file_drag(context)) return FALSE;
    auto& drop = *static_cast<FileDrop*>(self);
    drop.apply(drop.delivery_.controller().motion({static_cast<double>(x), static_cast<double>(y)}),
               context, time);
    // Each motion over the view is answered with a copy action; returning TRUE claims this
    // position as a drop site.
    gdk_drag_status(context, GDK_ACTION_COPY, time);
    return TRUE;
}

void FileDrop::on_leave(GtkWidget* view, GdkDragContext* context, guint time, gpointer self) {
    if (!is_external_file_drag(context)) return;
    auto& drop = *static_cast<FileDrop*>(self);
    drop.apply(drop.delivery_.controller().leave(), context, time);
    // Stops the web view's own drag-leave handler from running after this one.
    g_signal_stop_emission_by_name(view, "drag-leave");
}

gboolean FileDrop::on_drop(GtkWidget*, GdkDragContext* context, gint x, gint y, guint time,
                           gpointer self) {
    // Returning TRUE accepts the drop here; the drag is only finished later, when the data
    // requested by apply arrives.
    if (!is_external_file_drag(context)) return FALSE;
    auto& drop = *static_cast<FileDrop*>(self);
    drop.apply(drop.delivery_.controller().drop({static_cast<double>(x), static_cast<double>(y)}),
               context, time);
    return TRUE;
}

void FileDrop::on_data_received(GtkWidget* view, GdkDragContext* context, gint, gint,
                                GtkSelectionData* data, guint, guint time, gpointer self) {
    auto& drop = *static_cast<FileDrop*>(self);
    // Data the controller is not waiting for, such as data from a drag inside the page, is left to
    // the web view: the emission is not stopped and the drag is not finished.
    if (!drop.delivery_.controller().awaiting_data()) return;
    const guchar* bytes = gtk_selection_data_get_data(data);
    const gint length = gtk_selection_data_get_length(data);
    // A null or empty selection becomes an empty list, and the controller receives it like any
    // other.
    const std::string_view uri_list = bytes != nullptr && length > 0
                                          ? std::string_view(reinterpret_cast<const char*>(bytes),
                                                             static_cast<std::size_t>(length))
                                          : std::string_view();
    // Read before data_received, because that step may change the state; it decides whether this
    // data ends a drop or only answers motion.
    const bool dropping = drop.delivery_.controller().dropping();
    drop.apply(drop.delivery_.controller().data_received(uri_list), context, time);
    g_signal_stop_emission_by_name(view, "drag-data-received");
    // Only data that ends a drop finishes the drag, as a success with the source's copy kept; data
    // fetched during motion leaves the drag running.
    if (dropping) gtk_drag_finish(context, TRUE, FALSE, time);
}

}  // namespace veyrak::host::gtk
