// A main-thread command settles from the main thread; when the host is shutting down the work is
// dropped and the call settles as dropped.
#include "core/services/main_thread_command.hpp"

#include <exception>

namespace veyrak::host {

void add_main_thread_command(CommandRegistry& commands, Platform& platform, std::string name,
                             PrepareMainWork prepare) {
    commands.add_async(std::move(name), [&platform, prepare = std::move(prepare)](const Call& call,
                                                                                  Completion done) {
        auto work = prepare(call);
        const bool queued = platform.main_thread().post([work = std::move(work), done] {
            try {
                done.settle(work());
            } catch (const std::exception& error) {
                done.settle(Outcome::failure(FailureKind::failed, error.what()));
            }
        });
        if (!queued) done.settle(Outcome::failure(FailureKind::failed, "the host is busy"));
    });
}

}  // namespace veyrak::host
