// Logged paths never carry query strings or single-sign-on session ids.
#include "http/request_log.hpp"

#include <gtest/gtest.h>

namespace veyrak::standin {
namespace {

// Runs loggable_path over each pair of raw request path and the path expected in the log, with one
// test case per pair.
class LoggablePath : public ::testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(LoggablePath, DropsSecrets) {
    EXPECT_EQ(loggable_path(GetParam().first), GetParam().second);
}

// Expects the segment after session/ to become an ellipsis with later segments kept, query strings
// and fragments to be cut, and an empty path to stay empty.
INSTANTIATE_TEST_SUITE_P(
    Table, LoggablePath,
    ::testing::Values(
        std::pair{"/api/v1/health", "/api/v1/health"},
        std::pair{"/api/v1/auth/oidc/session/SECRET", "/api/v1/auth/oidc/session/…"},
        std::pair{"/api/v1/auth/oidc/session/SECRET/extra", "/api/v1/auth/oidc/session/…/extra"},
        std::pair{"/api/v1/auth/oidc/authorize?key=SECRET", "/api/v1/auth/oidc/authorize"},
        std::pair{"/x?token=SECRET#frag", "/x"}, std::pair{"/x#SECRET", "/x"}, std::pair{"", ""}));

}  // namespace
}  // namespace veyrak::standin
