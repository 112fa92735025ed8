// The weak presence is enough because the queued work and the owner both live on the main thread.
#include "core/services/drop_delivery.hpp"

#include "core/services/event_service.hpp"

namespace veyrak::host {

DropDelivery::DropDelivery(Window& window, Executor& main_thread, bool deliver_events)
    : window_(window),
      main_thread_(main_thread),
      deliver_events_(deliver_events),
      presence_(std::make_shared<Presence>(Presence{this})) {}

bool DropDelivery::apply(const DropController::Step& step) {
    if (step.settle_leave && !settle_queued_) {
        settle_queued_ = main_thread_.post([presence = std::weak_ptr<Presence>(presence_)] {
            const auto present = presence.lock();
            if (present) present->delivery->settle_leave();
        });
    }
    if (deliver_events_) {
        for (const auto& event : step.events) {
            send_event(window_, "drag-drop", drop_event_payload(event));
        }
    }
    return step.request_data;
}

void DropDelivery::settle_leave() {
    settle_queued_ = false;
    // A settled leave only ever carries events.
    apply(controller_.leave_settled());
}

}  // namespace veyrak::host
