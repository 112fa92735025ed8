// g_main_context_invoke runs the task at once when called on the main thread, else queues it.
#include "platform/gtk/main_thread.hpp"

#include <glib.h>

namespace veyrak::host::gtk {

bool MainThread::post(std::function<void()> task) {
    auto* heap_task = new std::function<void()>(std::move(task));
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        heap_task, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
    return true;
}

}  // namespace veyrak::host::gtk
