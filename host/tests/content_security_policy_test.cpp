// The policy text is compared whole: one changed directive changes what the page may load.
#include "core/assets/content_security_policy.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using veyrak::host::content_security_policy;

// With no hashes, script-src allows only 'self'.
TEST(ContentSecurityPolicy, ExactTextWithoutInjectedScripts) {
    EXPECT_EQ(content_security_policy({}),
              "default-src 'self'; img-src 'self' data: blob:; font-src 'self'; "
              "style-src 'self' 'unsafe-inline'; script-src 'self'; "
              "frame-src 'self' http: https:; connect-src 'self' ipc: http: https:");
}

// Each hash becomes 'sha256-<hash>', appended to script-src in the order given and inserted as
// written, "+/=" included; no other directive changes.
TEST(ContentSecurityPolicy, InjectedScriptHashesExtendOnlyScriptSrc) {
    const std::vector<std::string> hashes{"AAAA+/=", "BBBB"};
    EXPECT_EQ(content_security_policy(hashes),
              "default-src 'self'; img-src 'self' data: blob:; font-src 'self'; "
              "style-src 'self' 'unsafe-inline'; script-src 'self' 'sha256-AAAA+/=' "
              "'sha256-BBBB'; frame-src 'self' http: https:; connect-src 'self' ipc: http: https:");
}
