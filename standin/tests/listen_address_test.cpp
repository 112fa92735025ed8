// The listen argument and the loopback rule that keeps test hooks off public addresses.
#include "http/listen_address.hpp"

#include <gtest/gtest.h>

namespace {

using veyrak::standin::is_loopback_host;
using veyrak::standin::parse_listen_address;
using veyrak::standin::server_url;

// The bracketed IPv6 form gives its host without the brackets, and port 0 is accepted as a valid
// port.
TEST(ListenAddress, ParsesHostAndPort) {
    const auto plain = parse_listen_address("127.0.0.1:8787");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, "127.0.0.1");
    EXPECT_EQ(plain->port, 8787);
    const auto v6 = parse_listen_address("[::1]:0");
    ASSERT_TRUE(v6);
    EXPECT_EQ(v6->host, "::1");
    EXPECT_EQ(v6->port, 0);
}

class BadListenAddress : public ::testing::TestWithParam<const char*> {};

TEST_P(BadListenAddress, IsRefused) {
    EXPECT_FALSE(parse_listen_address(GetParam()));
}

// Each string here must be refused: an empty string, a port alone, an empty host, an empty port, a
// port above 65535, a negative port, a port with trailing letters, an IPv6 host without brackets
// (its colons cannot be told from the port separator), and empty brackets.
INSTANTIATE_TEST_SUITE_P(Table, BadListenAddress,
                         ::testing::Values("", "8787", ":8787", "127.0.0.1:", "127.0.0.1:65536",
                                           "127.0.0.1:-1", "127.0.0.1:80x", "::1:80", "[]:80"));

TEST(LoopbackHost, OnlyLoopbackCounts) {
    EXPECT_TRUE(is_loopback_host("127.0.0.1"));
    EXPECT_TRUE(is_loopback_host("127.1.2.3"));
    EXPECT_TRUE(is_loopback_host("::1"));
    EXPECT_TRUE(is_loopback_host("localhost"));
    EXPECT_FALSE(is_loopback_host("0.0.0.0"));
    EXPECT_FALSE(is_loopback_host("127.0.0.1.example.org"));
    EXPECT_FALSE(is_loopback_host("10.0.0.1"));
    EXPECT_FALSE(is_loopback_host(""));
}

// An IPv6 host is wrapped in brackets so its colons stay apart from the port.
TEST(ServerUrl, BracketsIpv6Hosts) {
    EXPECT_EQ(server_url("127.0.0.1", 8787), "http://127.0.0.1:8787");
    EXPECT_EQ(server_url("localhost", 0), "http://localhost:0");
    EXPECT_EQ(server_url("::1", 4173), "http://[::1]:4173");
}

}  // namespace
