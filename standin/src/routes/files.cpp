// Files that tools wrote into answers, downloaded by their id. Another user's file answers 404, as
// a missing one does.
#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/routes.hpp"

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

void download(Exchange& exchange, Services& services) {
    const auto& user = exchange.caller->user;
    const auto file = services.conversations.find_generated_file(user.id, exchange.path_part(1));
    if (!file) return reply_detail(exchange.response, 404, "File not found");
    exchange.response.set_header("Content-Disposition", attachment_disposition(file->filename));
    exchange.response.set_content(file->content, "application/octet-stream");
}

}  // namespace

DocumentLookup generated_file_documents(Services& services) {
    return [&services](const std::string& user_id,
                       const std::string& id) -> std::optional<StoredDocument> {
        auto file = services.conversations.find_generated_file(user_id, id);
        if (!file) return std::nullopt;
        const auto size = static_cast<std::int64_t>(file->content.size());
        return StoredDocument{
            file->filename,           "",
            file->filename,           size,
            std::move(file->content), std::string(kApiPrefix) + "/files/" + id + "/download"};
    };
}

void register_file_routes(Router& router, Services& services) {
    router.get("/files/([^/]+)/download", Access::member,
               [&services](Exchange& exchange) { download(exchange, services); });
}

}  // namespace veyrak::standin
