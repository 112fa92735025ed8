// Settings measured on this library version: the defaults (8 workers, Nagle on, backlog 5) gave
// ~300 health requests per second and let a handful of streams stall every other request.
#include "http/http_server.hpp"

#include <sys/socket.h>

#include <exception>
#include <iostream>

#include "http/json_io.hpp"
#include "http/router.hpp"

namespace veyrak::standin {

namespace {

constexpr int kListenBacklog = 512;

std::string status_text(int status) {
    switch (status) {
        case 413:
            return body_too_large_detail(kBodyLimit);
        case 400:
            return "Bad request";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 414:
            return "The request address is too long.";
        case 431:
            return "The request headers are too large.";
        case 503:
            return "The server is busy. Try again in a moment.";
        default:
            return status >= 500 ? "The server could not answer." : "The request was refused.";
    }
}

}  // namespace

HttpServer::HttpServer() {
    new_task_queue = [] { return new httplib::ThreadPool(kWorkerCount); };
    set_tcp_nodelay(true);
    // Short keep-alive so idle browser connections hand their worker back quickly.
    set_keep_alive_timeout(2);
    set_keep_alive_max_count(5);
    set_read_timeout(5, 0);
    set_write_timeout(5, 0);
    set_payload_max_length(kBodyLimit);
    // Refuses an announced oversized body before the client sends it.
    set_expect_100_continue_handler(
        [](const httplib::Request& request, httplib::Response& response) {
            if (request.get_header_value<uint64_t>("Content-Length") <= kBodyLimit) return 100;
            reply_detail(response, 413, body_too_large_detail(kBodyLimit));
            return 413;
        });
    set_error_handler(HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return HandlerResponse::Unhandled;
        if (response.status == 500) {
            reply_internal_error(response);
        } else {
            reply_detail(response, response.status, status_text(response.status));
        }
        return HandlerResponse::Handled;
    }));
    // Without this the library puts the exception's text into a response header.
    set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& failure) {
                std::cerr << "standin: request failed: " << failure.what() << '\n';
            } catch (...) {
                std::cerr << "standin: request failed with an unknown exception\n";
            }
            reply_internal_error(response);
        });
}

int HttpServer::bind(const std::string& host, int port) {
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound < 0) return -1;
    // The library listens with a backlog of 5; Linux lets a listening socket be re-listened to
    // deepen it.
    if (::listen(svr_sock_, kListenBacklog) != 0) return -1;
    return bound;
}

}  // namespace veyrak::standin
