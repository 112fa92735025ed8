// The desktop host's entry: answer --help and --version, or register the services and the
// program's commands, build the application and run it. Any start-up failure ends the process
// with status 101.
#include <cstdlib>
#include <exception>
#include <optional>
#include <span>
#include <string>

#include "core/assets/asset_table.hpp"
#include "core/services/diag.hpp"
#include "core/services/store_service.hpp"
#include "core/util/command_line.hpp"
#include "core/util/startup_trace.hpp"
#include "core/util/stderr_line.hpp"
#include "platform/gtk/application.hpp"
#include "platform/gtk/native_services.hpp"

namespace {

constexpr int kStartupFailureStatus = 101;

std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

int run_host() {
    using namespace veyrak::host;
    // The window services need the application's windows, so it is made first (it only checks the
    // display); then the host services, the program's own commands, and the run.
    gtk::Application application({VEYRAK_APPLICATION_ID, VEYRAK_PRODUCT_NAME, embedded_assets()});
    startup_step("display opened");
    CommandRegistry commands;
    KvStore store(gtk::application_data_dir(VEYRAK_APPLICATION_ID) / kStoreFileName,
                  write_stderr_line);
    startup_step("store read");
    register_store_commands(commands, store);
    gtk::NativeServices services(application);
    services.register_commands(commands);
    register_diag_commands(commands, environment(kDiagVariable), write_stderr_line);
    startup_step("commands registered");
    return application.run(commands);
}

}  // namespace

int main(int argc, char** argv) {
    const veyrak::host::ProgramInfo program{VEYRAK_PROGRAM, VEYRAK_PRODUCT_NAME, VEYRAK_VERSION,
                                            VEYRAK_APPLICATION_ID};
    const std::span<char* const> arguments(argv, static_cast<std::size_t>(argc));
    if (const auto answer = veyrak::host::command_line_answer(arguments, program)) {
        return veyrak::host::write_stdout(*answer) ? EXIT_SUCCESS : EXIT_FAILURE;
    }
    veyrak::host::start_startup_trace();
    try {
        return run_host();
    } catch (const std::exception& error) {
        // The same first line in every edition, so scripts can look for it.
        veyrak::host::write_stderr_line("error while running Veyrak Pro\n" +
                                        std::string(error.what()) + "\n");
        return kStartupFailureStatus;
    }
}
