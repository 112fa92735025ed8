// The granted command list is fixed here, not derived from what happens to be registered, so a
// command added to a service is refused until it is deliberately granted.
#include "core/bridge/grant.hpp"

#include <algorithm>
#include <array>

namespace veyrak::host {

namespace {

constexpr std::string_view kViewerPrefix = "viewer-";

constexpr auto kGrantedCommands = std::to_array<std::string_view>({
    // program
    "diag_mode",
    "diag_report",
    // key-value store file
    "store_load",
    "store_get",
    "store_set",
    "store_has",
    "store_delete",
    "store_clear",
    "store_reset",
    "store_keys",
    "store_values",
    "store_entries",
    "store_length",
    "store_reload",
    "store_save",
    "store_loaded",
    // save dialog and file access
    "dialog_save",
    "fs_read_file",
    "fs_write_file",
    "fs_open",
    "fs_write",
    "fs_close",
    // clipboard (reading an image only) and images
    "clipboard_read_image",
    "image_from_bytes",
    "image_from_path",
    "image_rgba",
    "image_size",
    "resource_close",
    // opener
    "opener_open_url",
    // windows and web views
    "window_create",
    "window_list",
    "window_get",
    "window_set_title",
    "window_center",
    "window_close",
    "window_focus",
    "webview_list",
    "webview_bounds",
    "webview_toggle_devtools",
    // events
    "event_listen",
    "event_unlisten",
    "event_emit",
    "event_emit_to",
});

}  // namespace

bool label_is_granted(std::string_view label) {
    return label == "main" ||
           (label.size() > kViewerPrefix.size() && label.starts_with(kViewerPrefix));
}

std::span<const std::string_view> granted_commands() {
    return kGrantedCommands;
}

bool is_granted(std::string_view label, std::string_view command) {
    return label_is_granted(label) && std::find(kGrantedCommands.begin(), kGrantedCommands.end(),
                                                command) != kGrantedCommands.end();
}

}  // namespace veyrak::host
