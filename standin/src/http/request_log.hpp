// One log line per request without secrets: no headers, no bodies, no query strings, no session
// ids.
#pragma once

#include <httplib.h>

#include <ostream>
#include <string>
#include <string_view>

namespace veyrak::standin {

// The path as it may be logged: the query is dropped (it can carry a sign-on session id) and the
// session id in
// "/auth/oidc/session/<id>" is replaced by "…".
std::string loggable_path(std::string_view path);

// A logger for Server::set_logger that writes "METHOD path status" lines to `out`.
httplib::Logger request_logger(std::ostream& out);

}  // namespace veyrak::standin
