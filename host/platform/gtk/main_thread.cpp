// An idle source on the default context wakes the loop. g_main_context_invoke is not used: called
// from a worker while no loop owns the context (after it has ended), it runs the work right there,
// on the worker. The source holds the queue, so a wake the loop never serves cannot outlive it.
#include "platform/gtk/main_thread.hpp"

#include <glib.h>

namespace veyrak::host::gtk {

namespace {

using QueueRef = std::shared_ptr<MainThreadQueue>;

void wake_loop(QueueRef queue) {
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<QueueRef*>(data))->run_pending();
            return G_SOURCE_REMOVE;
        },
        new QueueRef(std::move(queue)), [](gpointer data) { delete static_cast<QueueRef*>(data); });
}

}  // namespace

MainThread::MainThread() : queue_(MainThreadQueue::create(wake_loop)) {}

}  // namespace veyrak::host::gtk
