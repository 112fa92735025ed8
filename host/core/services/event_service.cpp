// Listeners belong to the calling window instance: a call from a window that has closed meanwhile
// registers nothing, even when a new window got its label.
#include "core/services/event_service.hpp"

#include "core/bridge/arguments.hpp"
#include "core/bridge/grant.hpp"
#include "core/services/main_thread_command.hpp"
#include "core/services/service_arguments.hpp"

namespace veyrak::host {

namespace {

// The caller's own window, if it is still the same instance.
Window* caller_window(Platform& platform, const std::string& label, WindowId id) {
    // The label alone is not enough. A window closed and reopened under the same label has a new
    // id, so the stale caller matches nothing.
    auto* window = platform.find_window(label);
    return window != nullptr && window->id() == id ? window : nullptr;
}

Outcome window_gone() {
    return Outcome::failure(FailureKind::failed, "the window has closed");
}

}  // namespace

void send_event(Window& window, std::string_view event, const Json& payload) {
    // Both checks happen here, so deliver_event is reached only for granted pages that listen to
    // this exact event name.
    if (label_is_granted(window.label()) && window.listeners().listening(event)) {
        window.deliver_event(event, payload);
    }
}

void announce(Platform& platform, std::string_view event, const Json& payload) {
    // The labels are taken as a snapshot and each is looked up again; a label whose window is no
    // longer found is skipped.
    for (const auto& label : platform.window_labels()) {
        if (auto* window = platform.find_window(label)) send_event(*window, event, payload);
    }
}

void register_event_commands(CommandRegistry& commands, Platform& platform) {
    const auto add = [&](std::string name, PrepareMainWork prepare) {
        add_main_thread_command(commands, platform, std::move(name), std::move(prepare));
    };
    add("event_listen", [&platform](const Call& call) -> MainWork {
        // The capture initializers read the arguments when the call is prepared. Only the returned
        // work looks up the window and touches its listeners.
        return [&platform, label = call.label, id = call.window,
                event = required_string(call.args, "event")] {
            auto* window = caller_window(platform, label, id);
            if (window == nullptr) return window_gone();
            // The new id is the call's result, and the page passes it back to event_unlisten.
            return Outcome::value(window->listeners().listen(event));
        };
    });
    // Stopping a listener that is already gone (the page loaded again) is not an error.
    add("event_unlisten", [&platform](const Call& call) -> MainWork {
        return [&platform, label = call.label, id = call.window,
                listener = required_id(call.args, "id", "a listener id")] {
            auto* window = caller_window(platform, label, id);
            if (window == nullptr) return window_gone();
            window->listeners().unlisten(listener);
            return Outcome::null();
        };
    });
    add("event_emit", [&platform](const Call& call) -> MainWork {
        return [&platform, event = required_string(call.args, "event"),
                payload = call.args.value("payload", Json())] {
            announce(platform, event, payload);
            return Outcome::null();
        };
    });
    add("event_emit_to", [&platform](const Call& call) -> MainWork {
        return [&platform, target = required_string(call.args, "target"),
                event = required_string(call.args, "event"),
                payload = call.args.value("payload", Json())] {
            // An unknown target is not an error: nothing is delivered and the call still succeeds
            // with null.
            if (auto* window = platform.find_window(target)) send_event(*window, event, payload);
            return Outcome::null();
        };
    });
}

}  // namespace veyrak::host
