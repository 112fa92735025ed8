// Read after the page settles rather than as it loads, so that lazily loaded routes and
// catalogues are in the record and reading it costs the start nothing.
#include "platform/gtk/page_timings.hpp"

#include <string>

#include "core/util/stderr_line.hpp"

namespace veyrak::host::gtk {

namespace {

// Counted from the call to report_page_timings_later, not from the page's load event.
constexpr guint kSettleSeconds = 4;

// Runs in the page and returns one JSON string. Only the first navigation entry is read, and it is
// null when there is none. Resource names are cut down to their path, so origins and query strings
// stay out of the record.
constexpr const char* kCollect = R"JS(JSON.stringify((() => {
  const navigation = performance.getEntriesByType('navigation')[0];
  return {
    origin: performance.timeOrigin,
    navigation: navigation ? { response_end: navigation.responseEnd,
      dom_interactive: navigation.domInteractive,
      dom_content_loaded: navigation.domContentLoadedEventEnd, load: navigation.loadEventEnd } : null,
    resources: performance.getEntriesByType('resource').map((entry) => ({
      path: new URL(entry.name).pathname, start: entry.startTime, end: entry.responseEnd })),
    marks: performance.getEntriesByType('mark').map((entry) => ({ name: entry.name, at: entry.startTime })),
  };
})()))JS";

// A failed evaluation returns null and its error is discarded, so nothing is written.
void on_collected(GObject* view, GAsyncResult* result, gpointer) {
    JSCValue* value =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
    if (value == nullptr) return;
    char* text = jsc_value_to_string(value);
    // Both the text and the value are owned here and are released after the line is written.
    write_stderr_line("STARTUP page " + std::string(text == nullptr ? "null" : text) + "\n");
    g_free(text);
    g_object_unref(value);
}

}  // namespace

void report_page_timings_later(WebKitWebView* view) {
    // The source holds a reference to the view and drops it through g_object_unref when the source
    // is removed, so the view stays valid until the script starts. Returning G_SOURCE_REMOVE makes
    // the source fire once.
    g_timeout_add_seconds_full(
        G_PRIORITY_DEFAULT, kSettleSeconds,
        [](gpointer data) {
            // A length of -1 means the script is read up to its terminating NUL.
            webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(data), kCollect, -1, nullptr,
                                                nullptr, nullptr, on_collected, nullptr);
            return G_SOURCE_REMOVE;
        },
        g_object_ref(view), g_object_unref);
}

}  // namespace veyrak::host::gtk
