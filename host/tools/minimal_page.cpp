// Benchmark reference: the smallest WebKitGTK program that shows a page in a window of the host's
// size, so the host's cold start can be compared with it in the same run.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

int main() {
    if (!gtk_init_check(nullptr, nullptr)) return 101;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    webkit_web_view_load_html(
        WEBKIT_WEB_VIEW(view),
        "<body style=\"background:#fff;font:32px sans-serif\">"
        "<h1>Minimal page</h1><p>The reference for the host's start.</p></body>",
        nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
