// The opener command; the platform launches without a shell.
#include "core/services/opener_service.hpp"

#include "core/bridge/arguments.hpp"
#include "core/services/opener_rules.hpp"
#include "core/services/service_arguments.hpp"

namespace veyrak::host {

void register_opener_commands(CommandRegistry& commands, Opener& opener) {
    commands.add_async("opener_open_url", [&opener](const Call& call, Completion done) {
        const auto address = required_string(call.args, "url");
        // The allow-list runs before the platform is involved, so a refused address settles the
        // call at once and never reaches open.
        const auto allowed = check_openable_address(address);
        if (!allowed) {
            done.settle(refusal_of(allowed));
            return;
        }
        // The call is settled from the opener's answer: null on success, its refusal otherwise.
        opener.open(address, [done](Check opened) {
            done.settle(opened ? Outcome::null() : refusal_of(opened));
        });
    });
}

}  // namespace veyrak::host
