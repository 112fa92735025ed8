// Registers API routes under "/api/v1": reads bodies within the size limit (chunked ones too) and
// is the one place where a failing handler is turned into a 500 answer instead of ending the
// process.
#pragma once

#include <httplib.h>

#include <functional>
#include <string>

namespace veyrak::standin {

inline constexpr const char* kApiPrefix = "/api/v1";

struct Exchange {
    const httplib::Request& request;
    httplib::Response& response;
    const std::string& body;  // empty for GET

    // The n-th capture group of the route pattern (1-based), decoded.
    std::string path_part(size_t index) const;
};

using RouteHandler = std::function<void(Exchange&)>;

class Router {
  public:
    Router(httplib::Server& server, size_t body_limit) : server_(server), body_limit_(body_limit) {}

    // Patterns are regular expressions relative to the API prefix, e.g.
    // "/auth/oidc/session/([^/]+)".
    void get(const std::string& pattern, RouteHandler handler);
    void post(const std::string& pattern, RouteHandler handler);
    void patch(const std::string& pattern, RouteHandler handler);
    void put(const std::string& pattern, RouteHandler handler);
    void del(const std::string& pattern, RouteHandler handler);

  private:
    httplib::Server::HandlerWithContentReader with_body(RouteHandler handler) const;

    httplib::Server& server_;
    size_t body_limit_;
};

// The detail of a 413 answer.
std::string body_too_large_detail(size_t limit);

// Runs `work`, answering 500 with a generic detail when it throws; the exception text goes to the
// log only.
void run_guarded(httplib::Response& response, const std::function<void()>& work);

}  // namespace veyrak::standin
