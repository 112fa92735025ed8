// The real GTK host over a test page instead of the client: it frames a foreign page (its address
// is the first argument) so the tests can check what that page can reach.
#include <exception>
#include <optional>
#include <string>

#include "core/assets/asset_table.hpp"
#include "core/services/diag.hpp"
#include "core/services/event_service.hpp"
#include "core/util/stderr_line.hpp"
#include "platform/gtk/application.hpp"

int main(int argc, char** argv) {
    using namespace veyrak::host;
    if (argc != 2) {
        write_stderr_line("usage: host_selftest FOREIGN_PAGE_ADDRESS\n");
        return 2;
    }
    try {
        gtk::Application application({"com.veyrak.selftest", "Veyrak self-test", embedded_assets(),
                                      std::string("/index.html#") + argv[1]});
        CommandRegistry commands;
        register_diag_commands(commands, std::nullopt, write_stderr_line);
        register_event_commands(commands, application);
        return application.run(commands);
    } catch (const std::exception& error) {
        write_stderr_line(std::string(error.what()) + "\n");
        return 101;
    }
}
