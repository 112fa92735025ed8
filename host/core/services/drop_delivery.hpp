// One window's operating-system file drags: the controller's steps turned into the page's drag-drop
// events. The leave that may precede a drop is settled later from the main thread's queue; that
// pending work never reaches this object once it is gone (the window closed, or the host ended).
#pragma once

#include <memory>

#include "core/platform.hpp"
#include "core/services/drop_controller.hpp"

namespace veyrak::host {

class DropDelivery {
  public:
    // Main thread. With deliver_events false, drops are still taken from the web view but the page
    // hears nothing.
    DropDelivery(Window& window, Executor& main_thread, bool deliver_events);
    DropDelivery(const DropDelivery&) = delete;
    DropDelivery& operator=(const DropDelivery&) = delete;

    DropController& controller() { return controller_; }

    // Main thread. Delivers the step's events and schedules a pending leave; answers whether the
    // toolkit must now be asked for the dragged data.
    bool apply(const DropController::Step& step);

  private:
    struct Presence {
        DropDelivery* delivery;
    };

    void settle_leave();

    Window& window_;
    Executor& main_thread_;
    bool deliver_events_;
    DropController controller_;
    bool settle_queued_ = false;
    // Queued work holds only a weak reference to this, so it finds nothing once this is destroyed.
    std::shared_ptr<Presence> presence_;
};

}  // namespace veyrak::host
