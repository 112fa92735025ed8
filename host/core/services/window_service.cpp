// A new window's outcome arrives as a window-created or window-error event.
#include "core/services/window_service.hpp"

#include "core/bridge/arguments.hpp"
#include "core/bridge/wire.hpp"
#include "core/services/event_service.hpp"
#include "core/services/main_thread_command.hpp"
#include "core/services/service_arguments.hpp"

namespace veyrak::host {

namespace {

// This is the upper bound for every size argument. It also keeps the cast to int in optional_size
// within range.
constexpr double kLargestSize = 100000;

// An absent or null size gives 0. A number from 0 to kLargestSize is truncated, so 640.7 becomes
// 640. Anything else, such as -1, "640" or 100001, throws ArgumentError.
int optional_size(const Json& args, std::string_view name) {
    const auto found = args.find(std::string(name));
    if (found == args.end() || found->is_null()) return 0;
    if (!found->is_number() || found->get<double>() < 0 || found->get<double>() > kLargestSize) {
        throw ArgumentError("argument `" + std::string(name) + "` must be a size in pixels");
    }
    return static_cast<int>(found->get<double>());
}

WindowRequest window_request(const Json& args) {
    WindowRequest request;
    request.label = required_string(args, "label");
    // An empty label is refused here, so every request that reaches create has a non-empty label.
    if (request.label.empty()) throw ArgumentError("argument `label` must not be empty");
    request.page = required_string(args, "url");
    const auto title = args.find("title");
    // A title that is not text is ignored rather than refused, and the title then stays empty.
    if (title != args.end() && title->is_string()) request.title = title->get<std::string>();
    request.width = optional_size(args, "width");
    request.height = optional_size(args, "height");
    request.min_width = optional_size(args, "min_width");
    request.min_height = optional_size(args, "min_height");
    // These booleans default to true, the same as the WindowRequest defaults.
    request.center = optional_bool(args, "center", true);
    request.resizable = optional_bool(args, "resizable", true);
    request.file_drop = optional_bool(args, "file_drop", true);
    return request;
}

// The window a query is about: the one named, or the caller.
std::string target_label(const Call& call) {
    const auto label = call.args.find("label");
    // A missing or null label means the calling window. For example, a call from "main" with no
    // label targets "main".
    if (label == call.args.end() || label->is_null()) return call.label;
    if (!label->is_string()) throw ArgumentError("argument `label` must be text");
    return label->get<std::string>();
}

Json size_json(const Rectangle& area) {
    return {{"width", area.width}, {"height", area.height}};
}

Json position_json(const Rectangle& area) {
    return {{"x", area.x}, {"y", area.y}};
}

Outcome no_window(const std::string& label) {
    return Outcome::failure(FailureKind::failed, "no window labelled " + label);
}

// The address is checked with page_path_of before anything else, and a refused address skips
// windows.create. Success and refusal both reach the page as events. The call itself always
// answers null.
Outcome create_window(Platform& platform, WindowControl& windows, WindowRequest request) {
    auto page = page_path_of(request.page);
    // This starts as success for a valid address, so that create's result can replace it. For an
    // invalid address it carries the refusal text into the window-error event.
    Check created = page ? Check(Done{}) : Check(refuse(page.error()));
    if (page) {
        request.page = std::move(page).value();
        created = windows.create(request);
    }
    if (created) {
        announce(platform, "window-created", {{"label", request.label}});
    } else {
        announce(platform, "window-error", {{"label", request.label}, {"error", created.error()}});
    }
    return Outcome::null();
}

}  // namespace

Result<std::string> page_path_of(std::string_view address) {
    // An address on the page origin is cut down to its path, which must start with '/'. The origin
    // followed directly by anything else is refused.
    if (address.starts_with(kPageOrigin)) {
        address.remove_prefix(kPageOrigin.size());
        if (!address.starts_with('/'))
            return refuse("a window can only show the client's own pages");
    }
    const auto scheme_end = address.find(':');
    if (address.empty() || address.starts_with("//") ||
        (scheme_end != std::string_view::npos && scheme_end < address.find_first_of("/?#"))) {
        return refuse("a window can only show the client's own pages");
    }
    for (const char c : address) {
        // Bytes below 0x20 and backslashes are refused.
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            return refuse("the window address is not valid");
        }
    }
    // A leading '/' is added when missing, so "index.html#/x" becomes "/index.html#/x".
    std::string page = address.starts_with('/') ? "" : "/";
    page.append(address);
    return page;
}

Json window_state_json(const std::string& label, const WindowState& state) {
    // monitor stays JSON null when the state has none.
    Json monitor = nullptr;
    if (state.monitor) {
        monitor = {{"name", state.monitor->name},
                   {"size", size_json(state.monitor->area)},
                   {"position", position_json(state.monitor->area)},
                   {"scale_factor", state.monitor->scale_factor}};
    }
    // position reports the outer rectangle's corner, and theme is derived from dark.
    return {{"label", label},
            {"title", state.title},
            {"inner_size", size_json(state.inner)},
            {"outer_size", size_json(state.outer)},
            {"position", position_json(state.outer)},
            {"scale_factor", state.scale_factor},
            {"monitor", monitor},
            {"maximized", state.maximized},
            {"minimized", state.minimized},
            {"fullscreen", state.fullscreen},
            {"focused", state.focused},
            {"visible", state.visible},
            {"theme", state.dark ? "dark" : "light"}};
}

void register_window_commands(CommandRegistry& commands, Platform& platform,
                              WindowControl& windows) {
    // Each command is split in two. The prepare lambda reads the call's arguments, and the
    // MainWork it returns is what touches the windows.
    const auto add = [&](std::string name, PrepareMainWork prepare) {
        add_main_thread_command(commands, platform, std::move(name), std::move(prepare));
    };
    // Commands on the calling window or on a named one, answering null or "no window".
    using Action = bool (WindowControl::*)(const std::string&);
    // may_name_window decides whether a `label` argument may target another window. When it is
    // false, the caller's own label is used.
    const auto add_action = [&](std::string name, Action action, bool may_name_window) {
        add(std::move(name), [&windows, action, may_name_window](const Call& call) -> MainWork {
            const auto label = may_name_window ? target_label(call) : call.label;
            // The label is copied into the work, which keeps no reference to the call.
            return [&windows, action, label] {
                return (windows.*action)(label) ? Outcome::null() : no_window(label);
            };
        });
    };

    add("window_create", [&platform, &windows](const Call& call) -> MainWork {
        // The request is parsed during prepare, so an argument error surfaces there and not inside
        // the queued work.
        return [&platform, &windows, request = window_request(call.args)] {
            return create_window(platform, windows, request);
        };
    });
    // Both names answer the same list of window labels.
    for (const auto* name : {"window_list", "webview_list"}) {
        add(name, [&platform](const Call&) -> MainWork {
            return [&platform] { return Outcome::value(platform.window_labels()); };
        });
    }
    add("window_get", [&windows](const Call& call) -> MainWork {
        return [&windows, label = target_label(call)] {
            const auto state = windows.state(label);
            return state ? Outcome::value(window_state_json(label, *state)) : no_window(label);
        };
    });
    add("webview_bounds", [&windows](const Call& call) -> MainWork {
        return [&windows, label = target_label(call)] {
            const auto bounds = windows.webview_bounds(label);
            if (!bounds) return no_window(label);
            return Outcome::value(Json{{"x", bounds->x},
                                       {"y", bounds->y},
                                       {"width", bounds->width},
                                       {"height", bounds->height}});
        };
    });
    add("window_set_title", [&windows](const Call& call) -> MainWork {
        // The title is always set on the calling window; a `label` argument is not read.
        return [&windows, label = call.label, title = required_string(call.args, "title")] {
            return windows.set_title(label, title) ? Outcome::null() : no_window(label);
        };
    });
    // center and close act only on the caller, while focus may name another window.
    add_action("window_center", &WindowControl::center, false);
    add_action("window_close", &WindowControl::close, false);
    add_action("window_focus", &WindowControl::focus, true);
    add("webview_toggle_devtools", [&windows](const Call& call) -> MainWork {
        return [&windows, label = call.label] {
            const auto toggled = windows.toggle_devtools(label);
            // A refused toggle answers not_allowed with the refusal text; unlike the other
            // commands, there is no no_window answer.
            return toggled ? Outcome::null() : refusal_of(toggled);
        };
    });
}

}  // namespace veyrak::host
