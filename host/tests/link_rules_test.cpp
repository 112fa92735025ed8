// Which link activations go to the opener: primary button, no Meta or Alt, a new window or Ctrl or
// Shift, and an address the opener accepts.
#include "core/services/link_rules.hpp"

#include <gtest/gtest.h>

namespace {

using veyrak::host::LinkActivation;
using veyrak::host::MouseButton;

// One table row. The name also becomes the test case's name through the generator at the end of
// the instantiation, so each name must be unique and use only letters, digits and underscores.
struct LinkCase {
    const char* name;
    LinkActivation link;
    bool to_opener;
};

// Builds a primary-button activation with no modifier set. new_window true is the case the table
// names "blank_".
LinkActivation click(const char* address, bool new_window) {
    return {.button = MouseButton::primary, .new_window = new_window, .address = address};
}

// Takes the link by value, lets the lambda change that copy and returns it, so each row starts
// from click's defaults and differs only in the fields it sets. Capture-less lambdas convert to
// this function pointer.
LinkActivation with(LinkActivation link, void (*change)(LinkActivation&)) {
    change(link);
    return link;
}

class LinkRules : public ::testing::TestWithParam<LinkCase> {};

// Compares hand_to_opener's decision with the row's expectation.
TEST_P(LinkRules, DecidesLikeTheClickInterception) {
    EXPECT_EQ(veyrak::host::hand_to_opener(GetParam().link), GetParam().to_opener);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LinkRules,
    ::testing::Values(
        LinkCase{"blank_https", click("https://example.com", true), true},
        LinkCase{"blank_mailto", click("mailto:a@example.com", true), true},
        LinkCase{"blank_tel", click("tel:+1", true), true},
        LinkCase{"plain_https", click("https://example.com", false), false},
        LinkCase{"ctrl_https",
                 with(click("https://example.com", false), [](auto& l) { l.ctrl = true; }), true},
        LinkCase{"shift_https",
                 with(click("https://example.com", false), [](auto& l) { l.shift = true; }), true},
        LinkCase{"blank_file", click("file:///etc/passwd", true), false},
        LinkCase{"ctrl_file",
                 with(click("file:///etc/passwd", false), [](auto& l) { l.ctrl = true; }), false},
        LinkCase{"blank_javascript", click("javascript:alert(1)", true), false},
        LinkCase{"blank_app_page", click("veyrak://localhost/index.html#/chat", true), false},
        LinkCase{"blank_meta",
                 with(click("https://example.com", true), [](auto& l) { l.meta = true; }), false},
        LinkCase{"ctrl_alt",
                 with(click("https://example.com", false),
                      [](auto& l) {
                          // Alt refuses the link even though Ctrl alone would have handed it over.
                          l.ctrl = true;
                          l.alt = true;
                      }),
                 false},
        LinkCase{"blank_middle_button",
                 with(click("https://example.com", true),
                      [](auto& l) { l.button = MouseButton::middle; }),
                 false},
        LinkCase{"ctrl_secondary_button",
                 with(click("https://example.com", false),
                      [](auto& l) {
                          // A secondary button is refused even with Ctrl held.
                          l.button = MouseButton::secondary;
                          l.ctrl = true;
                      }),
                 false},
        LinkCase{
            "blank_without_button",
            with(click("https://example.com", true), [](auto& l) { l.button = MouseButton::none; }),
            false},
        LinkCase{"blank_empty_address", click("", true), false}),
    [](const auto& info) { return std::string(info.param.name); });

// This check looks only at the address, and its scheme match ignores case, so MAILTO passes.
// about:blank and a blob: address are refused.
TEST(NewWindowRequests, GoToTheOpenerOnlyForAllowedSchemes) {
    EXPECT_TRUE(veyrak::host::new_window_goes_to_opener("https://example.com/doc"));
    EXPECT_TRUE(veyrak::host::new_window_goes_to_opener("MAILTO:a@example.com"));
    EXPECT_FALSE(veyrak::host::new_window_goes_to_opener("file:///home/user/a.pdf"));
    EXPECT_FALSE(veyrak::host::new_window_goes_to_opener("about:blank"));
    EXPECT_FALSE(veyrak::host::new_window_goes_to_opener("blob:veyrak://localhost/1234"));
}

}  // namespace
