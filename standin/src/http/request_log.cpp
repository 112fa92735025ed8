// Lines are written whole under a lock so that lines from different workers never interleave.
#include "http/request_log.hpp"

#include <memory>
#include <mutex>

namespace veyrak::standin {

std::string loggable_path(std::string_view path) {
    // When neither '?' nor '#' occurs, find_first_of returns npos and the whole path is kept.
    path = path.substr(0, path.find_first_of("?#"));
    static constexpr std::string_view kSessionPath = "/auth/oidc/session/";
    const auto session = path.find(kSessionPath);
    if (session == std::string_view::npos) return std::string(path);
    const auto id_start = session + kSessionPath.size();
    const auto id_end = path.find('/', id_start);
    // "/api/v1/auth/oidc/session/abc/finish" becomes "/api/v1/auth/oidc/session/…/finish"; a path
    // that ends with the id ends with "…".
    std::string redacted(path.substr(0, id_start));
    redacted += "…";
    if (id_end != std::string_view::npos) redacted += path.substr(id_end);
    return redacted;
}

httplib::Logger request_logger(std::ostream& out) {
    // The logger is copied as a std::function, so the mutex sits behind a shared_ptr that all
    // copies share. `out` is held by reference and must outlive the server.
    auto mutex = std::make_shared<std::mutex>();
    return [&out, mutex](const httplib::Request& request, const httplib::Response& response) {
        // The line is built before the lock is taken, so the lock is held only for the write.
        const auto line = request.method + ' ' + loggable_path(request.path) + ' ' +
                          std::to_string(response.status) + '\n';
        std::lock_guard lock(*mutex);
        out << line << std::flush;
    };
}

}  // namespace veyrak::standin
