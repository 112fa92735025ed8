// veyrak-standin --listen HOST:PORT --data DIR [--client DIR] [--test-hooks]: runs the stand-in
// workspace server until SIGTERM or SIGINT.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "http/listen_address.hpp"
#include "standin_server.hpp"

namespace {

using veyrak::standin::StandinOptions;

constexpr const char* kUsage =
    "usage: veyrak-standin [--listen HOST:PORT] [--data DIR] [--client DIR] [--test-hooks]\n"
    "                      [--attachment-limit-mb N]\n"
    "  --listen      address to serve on (default 127.0.0.1:8787; port 0 picks a free port)\n"
    "  --data        folder of the database (default var/standin/ of the checkout)\n"
    "  --client      built client to serve at / (e.g. client/dist)\n"
    "  --test-hooks  enable the /api/v1/_test routes (loopback addresses only)\n"
    "  --attachment-limit-mb  largest attached file in MiB (default 10, at most 15)\n";

// Prints the message and the usage text to stderr and exits with status 2; it never returns, so
// callers need no fallback path.
[[noreturn]] void usage_error(std::string_view message) {
    std::cerr << "veyrak-standin: " << message << '\n' << kUsage;
    std::exit(2);
}

StandinOptions parse_arguments(int argc, char** argv) {
    StandinOptions options;
    // The default comes from the compile-time VEYRAK_SOURCE_DIR; a later --data replaces it, and a
    // flag given twice keeps its last value.
    options.data_folder = std::filesystem::path(VEYRAK_SOURCE_DIR) / "var" / "standin";
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // Consumes the next argument by advancing `index`, so the loop skips it; a flag at the end
        // with no value exits through usage_error.
        const auto value = [&]() -> std::string_view {
            if (index + 1 >= argc) usage_error(std::string(argument) + " needs a value");
            return argv[++index];
        };
        if (argument == "--listen") {
            const auto address = veyrak::standin::parse_listen_address(value());
            if (!address) usage_error("--listen takes HOST:PORT");
            options.host = address->host;
            options.port = address->port;
        } else if (argument == "--data") {
            options.data_folder = value();
        } else if (argument == "--client") {
            options.client_folder = std::filesystem::path(value());
        } else if (argument == "--attachment-limit-mb") {
            const std::string text(value());
            // At most three digits are accepted, so std::stoul cannot throw or overflow here; "0",
            // "", "abc" and "1000" all reach the error below.
            const bool digits = !text.empty() && text.size() <= 3 &&
                                text.find_first_not_of("0123456789") == std::string::npos;
            const size_t megabytes = digits ? std::stoul(text) : 0;
            if (megabytes == 0 || (megabytes << 20) > veyrak::standin::kMaxAttachmentLimit) {
                usage_error("--attachment-limit-mb takes a whole number from 1 to 15");
            }
            // The value is stored in bytes: 10 becomes 10485760.
            options.attachment_limit = megabytes << 20;
        } else if (argument == "--test-hooks") {
            options.test_hooks = true;
        } else if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            std::exit(0);
        } else {
            usage_error("unknown argument " + std::string(argument));
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    auto options = parse_arguments(argc, argv);
    // An unset or empty variable leaves the password unset in the options.
    if (const char* password = std::getenv("VEYRAK_ADMIN_PASSWORD"); password && *password) {
        options.admin_password = password;
    }
    options.request_log = &std::cerr;

    // Blocked before any thread starts, so every thread inherits the mask and only sigwait below
    // sees them.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    // pthread_sigmask sets only the calling thread's mask, which is why this runs before the
    // server's threads exist.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // A client that disconnects mid-write must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    try {
        veyrak::standin::StandinServer server(std::move(options));
        server.bind();
        std::cout << "listening on " << server.url() << std::endl;
        if (const auto& password = server.generated_admin_password()) {
            std::cout << "created the administrator \"admin\" with the password " << *password
                      << " (shown only now; set VEYRAK_ADMIN_PASSWORD to choose one)" << std::endl;
        }
        // Serving runs on its own thread so this thread can block in sigwait.
        std::thread serving([&server] { server.serve(); });
        int received = 0;
        // Returns once SIGTERM or SIGINT is pending; stop is then expected to end serve so that
        // join can return.
        sigwait(&stop_signals, &received);
        std::cerr << "veyrak-standin: stopping\n";
        server.stop();
        serving.join();
    } catch (const std::exception& error) {
        std::cerr << "veyrak-standin: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
