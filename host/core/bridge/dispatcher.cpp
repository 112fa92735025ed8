// A window outside the grant learns nothing, not even which commands exist: it is refused first.
#include "core/bridge/dispatcher.hpp"

#include <exception>
#include <memory>

#include "core/bridge/arguments.hpp"
#include "core/bridge/grant.hpp"

namespace veyrak::host {

namespace {

// One refusal text serves both the label and the command check, so the page cannot tell which
// refused it.
Outcome refused(std::string_view command) {
    return Outcome::failure(FailureKind::not_allowed,
                            "command not allowed: " + std::string(command));
}

// Catches everything, so a throwing handler still settles. ArgumentError must come before
// std::exception because it derives from it. If the handler settled before throwing, the later
// settle is ignored.
void run_guarded(const CommandRegistry::AsyncHandler& handler, const Call& call,
                 const Completion& done) {
    try {
        handler(call, done);
    } catch (const ArgumentError& error) {
        done.settle(Outcome::failure(FailureKind::bad_arguments, error.what()));
    } catch (const std::exception& error) {
        done.settle(Outcome::failure(FailureKind::failed, error.what()));
    } catch (...) {
        done.settle(Outcome::failure(FailureKind::failed, "the host command failed"));
    }
}

}  // namespace

Dispatcher::Dispatcher(const CommandRegistry& commands, Executor& workers)
    : commands_(commands), workers_(workers) {}

// Order matters. An ungranted label is refused even for an unregistered name. A granted label then
// learns of unknown names (404) before a registered but ungranted command is refused (403).
void Dispatcher::dispatch(Call call, Completion done) const {
    if (!label_is_granted(call.label)) {
        done.settle(refused(call.command));
        return;
    }
    const auto* handler = commands_.find(call.command);
    if (handler == nullptr) {
        done.settle(
            Outcome::failure(FailureKind::unknown_command, "unknown command: " + call.command));
        return;
    }
    if (!is_granted(call.label, call.command)) {
        done.settle(refused(call.command));
        return;
    }
    // Shared so the queued task copies cheaply and the call outlives this function. The handler
    // pointer points into the registry.
    auto shared_call = std::make_shared<const Call>(std::move(call));
    const bool queued =
        workers_.post([handler, shared_call, done] { run_guarded(*handler, *shared_call, done); });
    // When the pool will not queue the task, the call is settled here with a failure.
    if (!queued) done.settle(Outcome::failure(FailureKind::failed, "the host is busy"));
}

}  // namespace veyrak::host
