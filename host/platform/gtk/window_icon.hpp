// The windows' 16 × 16 RGBA icon, made from the icon in the compiled-in asset table.
#pragma once

#include "core/assets/asset_server.hpp"

namespace veyrak::host::gtk {

// Sets the default icon of every window; without a usable icon in the table the windows have none.
void install_window_icon(AssetServer& assets);

}  // namespace veyrak::host::gtk
