// Multipart form bodies for upload tests, written by hand so a test controls every part.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace veyrak::standin::testing {

inline constexpr const char* kBoundary = "----veyrak-test-boundary";

struct Part {
    std::string name;
    std::string filename;  // no filename parameter when empty and `plain` is set
    std::string content_type;
    std::string content;
    bool plain = false;
};

inline std::string multipart(const std::vector<Part>& parts) {
    std::string body;
    for (const auto& part : parts) {
        body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" +
                part.name + "\"";
        if (!part.plain) body += "; filename=\"" + part.filename + "\"";
        body += "\r\n";
        if (!part.content_type.empty()) body += "Content-Type: " + part.content_type + "\r\n";
        body += "\r\n" + part.content + "\r\n";
    }
    return body + "--" + kBoundary + "--\r\n";
}

inline httplib::Headers form_headers(httplib::Headers headers) {
    headers.emplace("Content-Type", std::string("multipart/form-data; boundary=") + kBoundary);
    return headers;
}

}  // namespace veyrak::standin::testing
