// Small server-made HTML pages (sign-in, share-link notices): escaping and one plain dark layout.
#pragma once

#include <string>
#include <string_view>

namespace veyrak::standin {

std::string escape_html(std::string_view text);

// A whole document titled `title` (escaped here) around `content`, which must already be HTML.
std::string simple_page(const std::string& title, const std::string& content);

}  // namespace veyrak::standin
