// The page's side of the start-up profile: its own timings, read from the page once it has settled.
#pragma once

#include <webkit2/webkit2.h>

namespace veyrak::host::gtk {

// A few seconds after the page loaded, writes "STARTUP page <json>" to standard error: the time
// origin, navigation timing, every resource with its fetch span, and the marks the client set.
void report_page_timings_later(WebKitWebView* view);

}  // namespace veyrak::host::gtk
