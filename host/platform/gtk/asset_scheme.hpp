// The page origin veyrak://localhost: every request answered from the asset table.
#pragma once

#include <webkit2/webkit2.h>

#include "core/assets/asset_server.hpp"

namespace veyrak::host::gtk {

// Main thread. The bytes come from the server's cache, which lives as long as the application.
void serve_asset_request(AssetServer& assets, WebKitURISchemeRequest* request);

}  // namespace veyrak::host::gtk
