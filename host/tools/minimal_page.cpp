// Benchmark reference: the smallest WebKitGTK program that shows a page in a window of the host's
// size, so the host's cold start can be compared with it in the same run. Given an address, it
// shows that page instead and prints each title the page sets, which is how a benchmark page
// reports.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>

namespace {

void print_title(WebKitWebView* view, GParamSpec* /*unused*/, gpointer /*unused*/) {
    const gchar* title = webkit_web_view_get_title(view);
    if (title != nullptr && title[0] != '\0') {
        std::printf("%s\n", title);
        std::fflush(stdout);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (!gtk_init_check(&argc, &argv)) return 101;
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 1280, 800);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    GtkWidget* view = webkit_web_view_new();
    gtk_container_add(GTK_CONTAINER(window), view);
    if (argc > 1) {
        g_signal_connect(view, "notify::title", G_CALLBACK(print_title), nullptr);
        webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), argv[1]);
    } else {
        webkit_web_view_load_html(
            WEBKIT_WEB_VIEW(view),
            "<body style=\"background:#fff;font:32px sans-serif\">"
            "<h1>Minimal page</h1><p>The reference for the host's start.</p></body>",
            nullptr);
    }
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
