// A file manager's drag in miniature, for dropping onto the real host under a virtual display: a
// small window at the screen's top-left corner whose whole area drags the given files as a
// text/uri-list. It is its own process, so the host sees a drag from another program. It prints
// "READY" once its window is on the screen and "DRAG ENDED <accepted|refused>" after each drag.
#include <gtk/gtk.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 120;

struct Source {
    std::vector<std::string> uris;
    bool failed = false;
};

void print_line(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void on_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint,
                 gpointer user_data) {
    const auto& source = *static_cast<Source*>(user_data);
    std::vector<gchar*> uris;
    for (const auto& uri : source.uris) uris.push_back(const_cast<gchar*>(uri.c_str()));
    uris.push_back(nullptr);
    gtk_selection_data_set_uris(data, uris.data());
}

gboolean on_drag_failed(GtkWidget*, GdkDragContext*, GtkDragResult, gpointer user_data) {
    static_cast<Source*>(user_data)->failed = true;
    return FALSE;
}

void on_drag_end(GtkWidget*, GdkDragContext*, gpointer user_data) {
    auto& source = *static_cast<Source*>(user_data);
    print_line(std::string("DRAG ENDED ") + (source.failed ? "refused" : "accepted"));
    source.failed = false;
}

gboolean on_mapped(GtkWidget*, GdkEvent*, gpointer) {
    print_line("READY");
    return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: drag_source FILE...\n");
        return 2;
    }
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "drag_source: no display\n");
        return 1;
    }
    Source source;
    for (int i = 1; i < argc; ++i) {
        GError* error = nullptr;
        gchar* uri = g_filename_to_uri(argv[i], nullptr, &error);
        if (uri == nullptr) {
            std::fprintf(stderr, "drag_source: %s\n", error->message);
            g_error_free(error);
            return 2;
        }
        source.uris.emplace_back(uri);
        g_free(uri);
    }

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "drag source");
    gtk_window_set_default_size(GTK_WINDOW(window), kSize, kSize);
    gtk_window_move(GTK_WINDOW(window), 0, 0);
    // An event box receives the button press that starts the drag, unlike a plain window child.
    GtkWidget* area = gtk_event_box_new();
    gtk_container_add(GTK_CONTAINER(window), area);

    const GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
    gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
    g_signal_connect(area, "drag-data-get", G_CALLBACK(on_data_get), &source);
    g_signal_connect(area, "drag-failed", G_CALLBACK(on_drag_failed), &source);
    g_signal_connect(area, "drag-end", G_CALLBACK(on_drag_end), &source);
    g_signal_connect(window, "map-event", G_CALLBACK(on_mapped), nullptr);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
    gtk_widget_show_all(window);
    gtk_main();
    return 0;
}
