// Parsing of the --listen HOST:PORT argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veyrak::standin {

struct ListenAddress {
    std::string host;
    int port = 0;
};

// HOST:PORT with a port from 0 (any free port) to 65535; "[::1]:PORT" for IPv6 hosts.
std::optional<ListenAddress> parse_listen_address(std::string_view text);

// True for 127.0.0.0/8, ::1 and "localhost": the only addresses on which test hooks may be enabled.
bool is_loopback_host(std::string_view host);

// True when a Host header ("127.0.0.1:8787", "[::1]:80", "localhost") names a loopback host.
bool is_loopback_host_header(std::string_view header);

// "http://HOST:PORT", with an IPv6 host in brackets.
std::string server_url(std::string_view host, int port);

}  // namespace veyrak::standin
