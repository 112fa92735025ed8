// Multipart form bodies as a browser sends them, for the tests that upload files.
#pragma once

#include <httplib.h>

#include <string>
#include <vector>

namespace veyrak::standin::testing {

inline constexpr const char* kFormBoundary = "----veyrak-test-boundary";

struct FormPart {
    std::string name;
    std::string filename;  // no filename parameter when empty and `plain` is set
    std::string content_type;
    std::string content;
    bool plain = false;
};

inline std::string multipart(const std::vector<FormPart>& parts) {
    std::string body;
    for (const auto& part : parts) {
        body += std::string("--") + kFormBoundary + "\r\nContent-Disposition: form-data; name=\"" +
                part.name + "\"";
        if (!part.plain) body += "; filename=\"" + part.filename + "\"";
        body += "\r\n";
        if (!part.content_type.empty()) body += "Content-Type: " + part.content_type + "\r\n";
        body += "\r\n" + part.content + "\r\n";
    }
    return body + "--" + kFormBoundary + "--\r\n";
}

inline httplib::Headers form_headers(httplib::Headers headers) {
    headers.emplace("Content-Type", std::string("multipart/form-data; boundary=") + kFormBoundary);
    return headers;
}

}  // namespace veyrak::standin::testing
