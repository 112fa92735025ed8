// The real GTK host with its store and native services over the real client, whose main window
// starts at the page given as the only argument (a test page packed beside the client) instead of
// the client itself.
#include <exception>
#include <optional>
#include <string>

#include "core/assets/asset_table.hpp"
#include "core/services/diag.hpp"
#include "core/services/store_service.hpp"
#include "core/util/stderr_line.hpp"
#include "platform/gtk/application.hpp"
#include "platform/gtk/native_services.hpp"

int main(int argc, char** argv) {
    using namespace veyrak::host;
    constexpr const char* kApplicationId = "com.veyrak.viewertest";
    if (argc != 2) {
        write_stderr_line("usage: host_viewer_selftest START_PAGE\n");
        return 2;
    }
    try {
        gtk::Application application(
            {kApplicationId, "Veyrak viewer self-test", embedded_assets(), argv[1]});
        CommandRegistry commands;
        KvStore store(gtk::application_data_dir(kApplicationId) / kStoreFileName,
                      write_stderr_line);
        register_store_commands(commands, store);
        gtk::NativeServices services(application);
        services.register_commands(commands);
        register_diag_commands(commands, std::nullopt, write_stderr_line);
        return application.run(commands);
    } catch (const std::exception& error) {
        write_stderr_line(std::string(error.what()) + "\n");
        return 101;
    }
}
