// Registers API routes under "/api/v1", each with the access it needs: reads bodies within the size
// limit (chunked ones too) and lets the access gate decide before the handler runs. A handler that
// throws is answered by the server's exception handler (http_server.hpp).
#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

namespace veyrak::standin {

inline constexpr const char* kApiPrefix = "/api/v1";

// Who may reach a route. The gate answers 401 or 403 before the handler runs, so a handler never
// checks a token itself.
enum class Access {
    none,                           // anyone, without a token
    member,                         // an active signed-in user whose password change is not pending
    member_pending_change_allowed,  // as `member`, but also while a password change is pending
    administrator,                  // an active signed-in administrator, no password change pending
    capability,  // a secret or flag carried by the address, which the handler itself checks
};

// The signed-in user behind a request; defined by the access gate (routes/access_gate.hpp).
struct Caller;

struct Exchange {
    const httplib::Request& request;
    httplib::Response& response;
    const std::string& body;  // empty for GET
    // Set for member and administrator routes before their handler runs, null for the others;
    // valid only while the handler runs, so a stream copies what it needs.
    const Caller* caller = nullptr;

    // The n-th capture group of the route pattern (1-based), decoded.
    std::string path_part(size_t index) const;
};

using RouteHandler = std::function<void(Exchange&)>;
// A handler that reads the body itself, as it arrives, so an upload never sits whole in memory.
using UploadHandler = std::function<void(Exchange&, const httplib::ContentReader&)>;

// Runs `next` when the request may reach a route of `access` (setting the caller where there is
// one), or answers the refusal itself.
using AccessGate = std::function<void(Exchange&, Access, const RouteHandler& next)>;

struct RegisteredRoute {
    std::string method;
    std::string pattern;  // relative to the API prefix
    Access access;
};

class Router {
  public:
    Router(httplib::Server& server, size_t body_limit, AccessGate gate)
        : server_(server), body_limit_(body_limit), gate_(std::move(gate)) {}

    // Patterns are regular expressions relative to the API prefix, e.g.
    // "/auth/oidc/session/([^/]+)".
    void get(const std::string& pattern, Access access, RouteHandler handler);
    void post(const std::string& pattern, Access access, RouteHandler handler);
    void patch(const std::string& pattern, Access access, RouteHandler handler);
    void put(const std::string& pattern, Access access, RouteHandler handler);
    void del(const std::string& pattern, Access access, RouteHandler handler);
    // A POST whose handler reads the body; a body the handler left unread (a refusal by the gate)
    // is read and dropped up to the body limit, so the answer still reaches the client.
    void upload(const std::string& pattern, Access access, UploadHandler handler);

    // Every route registered so far, in order.
    const std::vector<RegisteredRoute>& routes() const { return routes_; }

  private:
    RouteHandler gated(const std::string& method, const std::string& pattern, Access access,
                       RouteHandler handler);
    httplib::Server::HandlerWithContentReader with_body(RouteHandler handler) const;

    httplib::Server& server_;
    size_t body_limit_;
    AccessGate gate_;
    std::vector<RegisteredRoute> routes_;
};

// The detail of a 413 answer.
std::string body_too_large_detail(size_t limit);

// Reads the rest of a body and drops it, up to `limit` bytes; beyond that the connection is closed
// after the answer. A client that is still sending sees a closed connection instead of the answer
// unless its body was read.
void discard_body(const httplib::Request& request, const httplib::ContentReader& reader,
                  httplib::Response& response, size_t limit);

}  // namespace veyrak::standin
