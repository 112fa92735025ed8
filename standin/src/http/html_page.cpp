/*
 * Builds small self-contained HTML documents. escape_html replaces the five characters that are
 * special in markup and quoted attributes with entities, and simple_page puts caller-made HTML
 * inside a fixed, centred dark layout, escaping only the title.
 */
#include "http/html_page.hpp"

namespace veyrak::standin {

// Example: a<b & "c" becomes a&lt;b &amp; &quot;c&quot;. Every other byte, including the bytes of
// multibyte UTF-8 characters, is copied unchanged.
std::string escape_html(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// The title is escaped in both places it appears, <title> and <h1>. content goes in verbatim, so
// any user text inside it must already have passed through escape_html.
std::string simple_page(const std::string& title, const std::string& content) {
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>" +
           escape_html(title) +
           "</title><style>"
           "body{font-family:system-ui,sans-serif;background:#111316;color:#e8e9eb;display:flex;"
           "justify-content:center;padding:4rem 1rem}main{max-width:22rem;width:100%}"
           "label{display:block;margin:.75rem 0 .25rem}input{width:100%;box-sizing:border-box;"
           "padding:.5rem;border-radius:6px;border:1px solid "
           "#3a3f47;background:#1a1d21;color:inherit}"
           "button{margin-top:1rem;margin-right:.5rem;padding:.5rem "
           "1rem;border-radius:6px;border:0}"
           ".error{color:#f28b82}</style></head><body><main><h1>" +
           escape_html(title) + "</h1>" + content + "</main></body></html>";
}

}  // namespace veyrak::standin
