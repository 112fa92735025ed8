// The real GTK host with its native services over a test page. The save dialog answers a fixed path
// and the opener writes "OPENED <address>" on standard error instead of launching anything.
#include <exception>
#include <optional>
#include <string>

#include "core/assets/asset_table.hpp"
#include "core/services/diag.hpp"
#include "core/util/stderr_line.hpp"
#include "platform/gtk/application.hpp"
#include "platform/gtk/native_services.hpp"

namespace {

using namespace veyrak::host;

// Answers every save request at once with the path from the command line, ignoring both text
// arguments.
class FixedSaveDialog final : public Dialogs {
  public:
    explicit FixedSaveDialog(std::string path) : path_(std::move(path)) {}
    void choose_save_path(const std::string&, const std::string&, SaveAnswer answer) override {
        answer(path_);
    }

  private:
    std::string path_;
};

class RecordingOpener final : public Opener {
  public:
    // Logs the address and then reports success, opening nothing.
    void open(const std::string& address, Answer answer) override {
        write_stderr_line("OPENED " + address + "\n");
        answer(Done{});
    }
};

}  // namespace

int main(int argc, char** argv) {
    // The chosen path comes first, then the page fragment.
    if (argc != 3) {
        write_stderr_line("usage: host_services_selftest CHOSEN_PATH PAGE_FRAGMENT\n");
        return 2;
    }
    try {
        // Declared first, so it is destroyed last, after the application that runs its commands.
        CommandRegistry commands;
        register_diag_commands(commands, std::nullopt, write_stderr_line);
        gtk::Application application({"com.veyrak.servicestest", "Veyrak services self-test",
                                      embedded_assets(), std::string("/index.html#") + argv[2]});
        FixedSaveDialog dialogs(argv[1]);
        RecordingOpener opener;
        // The services hold pointers to dialogs and opener. Those are declared earlier, and locals
        // are destroyed in reverse order, so they outlive the services.
        gtk::NativeServices services(application, {.dialogs = &dialogs, .opener = &opener});
        services.register_commands(commands);
        return application.run(commands);
    } catch (const std::exception& error) {
        write_stderr_line(std::string(error.what()) + "\n");
        // Any std::exception during start-up or the run ends the process with 101 after its
        // message is written.
        return 101;
    }
}
