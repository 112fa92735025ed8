#include "routes/download_reply.hpp"

namespace veyrak::standin {

namespace {

// The name in the header is the user's file name, so only characters that cannot break the header
// or its quoting are kept.
std::string attachment_disposition(const std::string& filename) {
    std::string safe;
    for (const unsigned char byte : filename) {
        const bool breaks = byte < 0x20 || byte == 0x7f || byte == '"' || byte == '\\';
        safe += breaks ? '_' : static_cast<char>(byte);
    }
    return "attachment; filename=\"" + safe + "\"";
}

}  // namespace

void reply_download(httplib::Response& response, const std::string& filename, std::string content,
                    const std::string& mime) {
    response.set_header("Content-Disposition", attachment_disposition(filename));
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_content(std::move(content), mime);
}

}  // namespace veyrak::standin
