// Route registration with a body reader that enforces the size limit itself: the library applies
// its limit only to bodies with a Content-Length, and a chunked body would otherwise be read whole
// into memory.
#include "http/router.hpp"

#include "http/json_io.hpp"

namespace veyrak::standin {

namespace {

void reply_too_large(httplib::Response& response, size_t limit) {
    reply_detail(response, 413, body_too_large_detail(limit));
    // The rest of an oversized body was not read, so this connection cannot carry another request.
    response.set_header("Connection", "close");
}

}  // namespace

std::string body_too_large_detail(size_t limit) {
    // The shift rounds down to whole MiB: 24 << 20 gives "24 MiB".
    return "The request body is larger than the limit of " + std::to_string(limit >> 20) + " MiB.";
}

// matches[0] is the whole match, so index 1 is the first group. The false argument leaves '+' as
// it is instead of turning it into a space. An index past the last group gives an empty string.
std::string Exchange::path_part(size_t index) const {
    return index < request.matches.size()
               ? httplib::detail::decode_url(request.matches[index].str(), false)
               : std::string();
}

void discard_body(const httplib::Request& request, const httplib::ContentReader& reader,
                  httplib::Response& response, size_t limit) {
    size_t read = 0;
    // Counts bytes and drops them; once the count passes the limit it returns false, which stops
    // the read.
    const auto drop = [&](const char*, size_t size) {
        read += size;
        return read <= limit;
    };
    // The library reads a form only through its form reader; the plain one fails on it.
    const bool complete = request.is_multipart_form_data()
                              ? reader([](const httplib::MultipartFormData&) { return true; }, drop)
                              : reader(drop);
    // Unread bytes of this body would otherwise be parsed as the next request on the connection.
    if (!complete) response.set_header("Connection", "close");
}

RouteHandler Router::gated(const std::string& method, const std::string& pattern, Access access,
                           RouteHandler handler) {
    // The route is recorded at registration time, relative to the prefix, for routes().
    routes_.push_back({method, pattern, access});
    // The gate is copied into each route's handler, so a route keeps working after the Router
    // itself is gone.
    return [gate = gate_, access, handler = std::move(handler)](Exchange& exchange) {
        gate(exchange, access, handler);
    };
}

httplib::Server::HandlerWithContentReader Router::with_body(RouteHandler handler) const {
    return [handler = std::move(handler), limit = body_limit_](
               const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& reader) {
        std::string body;
        bool too_large = false;
        // The size check runs before the append, so the buffer never exceeds the limit: with 24
        // MiB already held, a chunk of one more byte sets too_large.
        const bool complete = reader([&](const char* data, size_t size) {
            if (body.size() + size > limit) {
                too_large = true;
                return false;
            }
            body.append(data, size);
            return true;
        });
        // The library sets 413 itself when a Content-Length already exceeds its own limit; both
        // cases get the same answer.
        if (too_large || response.status == 413) return reply_too_large(response, limit);
        // A read that failed without passing the limit, such as a dropped connection.
        if (!complete) return reply_detail(response, 400, "The request body could not be read.");
        // The Exchange refers to the local body, which lives only until the handler returns.
        Exchange exchange{request, response, body};
        handler(exchange);
    };
}

void Router::get(const std::string& pattern, Access access, RouteHandler handler) {
    // The full path is the prefix plus the relative pattern, e.g.
    // "/api/v1/auth/oidc/session/([^/]+)".
    server_.Get(kApiPrefix + pattern,
                [handler = gated("GET", pattern, access, std::move(handler))](
                    const httplib::Request& request, httplib::Response& response) {
                    // A static empty string gives the Exchange's body reference something that
                    // outlives every request.
                    static const std::string no_body;
                    Exchange exchange{request, response, no_body};
                    handler(exchange);
                });
}

void Router::post(const std::string& pattern, Access access, RouteHandler handler) {
    server_.Post(kApiPrefix + pattern,
                 with_body(gated("POST", pattern, access, std::move(handler))));
}

void Router::upload(const std::string& pattern, Access access, UploadHandler handler) {
    // Upload routes are recorded here rather than through gated(), because their handler also
    // takes the reader.
    routes_.push_back({"POST", pattern, access});
    server_.Post(kApiPrefix + pattern, [gate = gate_, access, handler = std::move(handler),
                                        limit = body_limit_](const httplib::Request& request,
                                                             httplib::Response& response,
                                                             const httplib::ContentReader& reader) {
        static const std::string no_body;
        Exchange exchange{request, response, no_body};
        bool read = false;
        // Wraps both forms of the reader so the code can tell whether the handler started reading
        // the body.
        const httplib::ContentReader tracked(
            [&](httplib::ContentReceiver receiver) {
                read = true;
                return reader(std::move(receiver));
            },
            [&](httplib::MultipartContentHeader header, httplib::ContentReceiver receiver) {
                read = true;
                return reader(std::move(header), std::move(receiver));
            });
        // A refusing gate never calls the handler, so the body stays untouched and `read` stays
        // false.
        gate(exchange, access, [&](Exchange& gated) { handler(gated, tracked); });
        // Discarding only after the gate has answered lets the refusal reach a client that is
        // still sending.
        if (!read) discard_body(request, reader, response, limit);
    });
}

void Router::patch(const std::string& pattern, Access access, RouteHandler handler) {
    server_.Patch(kApiPrefix + pattern,
                  with_body(gated("PATCH", pattern, access, std::move(handler))));
}

void Router::put(const std::string& pattern, Access access, RouteHandler handler) {
    server_.Put(kApiPrefix + pattern, with_body(gated("PUT", pattern, access, std::move(handler))));
}

void Router::del(const std::string& pattern, Access access, RouteHandler handler) {
    // DELETE is wired through with_body as well, so a DELETE request may carry a body.
    server_.Delete(kApiPrefix + pattern,
                   with_body(gated("DELETE", pattern, access, std::move(handler))));
}

}  // namespace veyrak::standin
