// The desktop host's entry: register the services and the program's commands, build the
// application, run it. Any start-up failure ends the process with status 101.
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>

#include "core/assets/asset_table.hpp"
#include "core/services/diag.hpp"
#include "core/services/store_service.hpp"
#include "core/util/stderr_line.hpp"
#include "platform/gtk/application.hpp"

namespace {

constexpr int kStartupFailureStatus = 101;

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

int run_host() {
    using namespace veyrak::host;
    // The host services first, then the program's own commands, then the application.
    CommandRegistry commands;
    KvStore store(gtk::application_data_dir(VEYRAK_APPLICATION_ID) / kStoreFileName,
                  write_stderr_line);
    register_store_commands(commands, store);
    register_diag_commands(commands, environment(kDiagVariable), write_stderr_line);

    gtk::Application application({VEYRAK_APPLICATION_ID, VEYRAK_PRODUCT_NAME, embedded_assets()});
    return application.run(commands);
}

}  // namespace

int main() {
    try {
        return run_host();
    } catch (const std::exception& error) {
        // The same first line in every edition, so scripts can look for it.
        veyrak::host::write_stderr_line("error while running Veyrak Pro\n" +
                                        std::string(error.what()) + "\n");
        return kStartupFailureStatus;
    }
}
