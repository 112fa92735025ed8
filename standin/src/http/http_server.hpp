// The HTTP server with the settings that keep it responsive: a deep worker pool, TCP no-delay, a
// deep listen backlog, short keep-alive, the body limit, and JSON error bodies for everything the
// library answers itself.
#pragma once

#include <httplib.h>

#include <string>

namespace veyrak::standin {

// Largest request body accepted; larger ones get 413. The client uploads a tree in batches of up to
// 20 MiB of files, and the form's names and relative paths come on top of that.
inline constexpr size_t kBodyLimit = 24u << 20;

// One worker serves one connection for its whole keep-alive life, and chat streams hold theirs for
// minutes, so the pool is far larger than the core count; streams are capped below it (see
// StreamSlots).
inline constexpr size_t kWorkerCount = 128;

class HttpServer : public httplib::Server {
  public:
    HttpServer();

    // Binds host:port (port 0: any free port) and listens with a backlog deep enough for bursts of
    // connections. Returns the bound port, or -1.
    int bind(const std::string& host, int port);
    // Serves until stop(); call after bind().
    bool serve() { return listen_after_bind(); }
};

}  // namespace veyrak::standin
