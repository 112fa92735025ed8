// The opener's allow-list: the four schemes in any letter case, and nothing with another scheme,
// whitespace, control characters or a missing host.
#include "core/services/opener_rules.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// A std::string rather than a char pointer, so a row can carry an embedded NUL.
struct OpenerCase {
    std::string address;
    bool allowed;
};

class OpenerRules : public ::testing::TestWithParam<OpenerCase> {};

// Every refusal must carry a non-empty message.
TEST_P(OpenerRules, AllowsOnlyTheFourSchemes) {
    const auto result = veyrak::host::check_openable_address(GetParam().address);
    EXPECT_EQ(result.ok(), GetParam().allowed) << GetParam().address;
    if (!result.ok()) {
        EXPECT_FALSE(result.error().empty());
    }
}

// http, https, mailto and tel pass in any letter case, including a non-ASCII host. Refused: spaces
// inside or around the address, tab, newline, NUL, DEL and the three non-ASCII byte sequences
// after the path. http and https need "//" and a host. mailto: and tel: need text after the colon.
// The NUL row has length 22: 20 characters, the NUL and "x".
INSTANTIATE_TEST_SUITE_P(
    Table, OpenerRules,
    ::testing::Values(
        OpenerCase{"https://example.com/path?q=1#frag", true},
        OpenerCase{"http://127.0.0.1:8787/", true}, OpenerCase{"HTTPS://EXAMPLE.COM", true},
        OpenerCase{"hTtP://example.com", true}, OpenerCase{"mailto:someone@example.com", true},
        OpenerCase{"MailTo:someone@example.com", true}, OpenerCase{"tel:+37410123456", true},
        OpenerCase{"https://пример.рф/путь", true}, OpenerCase{"file:///etc/passwd", false},
        OpenerCase{"FILE:///home/user/a.pdf", false}, OpenerCase{"ftp://example.com/a", false},
        OpenerCase{"javascript:alert(1)", false}, OpenerCase{"JavaScript:alert(1)", false},
        OpenerCase{"data:text/html,<b>x</b>", false}, OpenerCase{"vbscript:msgbox", false},
        OpenerCase{"httpx://example.com", false}, OpenerCase{"", false},
        OpenerCase{"example.com", false}, OpenerCase{"//example.com/path", false},
        OpenerCase{":https://example.com", false}, OpenerCase{"1http://example.com", false},
        OpenerCase{" https://example.com", false}, OpenerCase{"https://example.com ", false},
        OpenerCase{"https://exa mple.com", false}, OpenerCase{"https://example.com/\n", false},
        OpenerCase{"https://example.com/\tx", false},
        OpenerCase{std::string("https://example.com/\0x", 22), false},
        OpenerCase{"https://example.com/\x7f", false},
        OpenerCase{"https://example.com/\xc2\x85", false},
        OpenerCase{"https://example.com/\xc2\xa0", false},
        OpenerCase{"https://example.com/\xe2\x80\xa8", false}, OpenerCase{"http:", false},
        OpenerCase{"https://", false}, OpenerCase{"https:///etc/passwd", false},
        OpenerCase{"https:example.com", false}, OpenerCase{"mailto:", false},
        OpenerCase{"tel:", false}));

}  // namespace
