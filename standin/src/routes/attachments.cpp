// Files attached to chat messages: the upload (multipart, field "file"), streamed to a temporary
// file with the size limit enforced while reading, the download, and the attachments as documents
// the viewer's preview routes serve. Another user's attachment answers 404, as a missing one does.
#include <cctype>
#include <memory>

#include "http/http_server.hpp"
#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/routes.hpp"
#include "routes/upload_names.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

namespace {

constexpr const char* kNotFound = "Attachment not found";
constexpr const char* kFileField = "file";
// Room for the multipart boundaries and part headers around the file itself.
constexpr size_t kFormOverhead = 64 * 1024;

std::string too_large_detail(size_t limit) {
    return "The file is larger than the limit of " + std::to_string(limit >> 20) + " MiB.";
}

void reply_too_large(httplib::Response& response, size_t limit, bool body_read) {
    reply_detail(response, 413, too_large_detail(limit));
    if (!body_read) response.set_header("Connection", "close");
}

std::optional<size_t> announced_length(const httplib::Request& request) {
    if (!request.has_header("Content-Length")) return std::nullopt;
    return request.get_header_value<uint64_t>("Content-Length");
}

nlohmann::json attachment_json(const AttachmentRecord& record) {
    return {{"id", record.id},
            {"filename", record.filename},
            {"mime", record.mime},
            {"size_bytes", record.size_bytes},
            {"created_at", format_timestamp(record.created)}};
}

// The file part as it arrives: written to a temporary file while within the limit, dropped as soon
// as it is over, and every other part read past.
struct ReceivedFile {
    ReceivedFile(const AttachmentFiles& files, size_t limit) : files(files), limit(limit) {}

    const AttachmentFiles& files;
    size_t limit;
    std::unique_ptr<AttachmentFiles::Upload> upload;
    std::string filename;
    std::string content_type;
    bool seen = false;
    bool in_file_part = false;
    bool too_large = false;
    bool disk_failed = false;

    bool start_part(const httplib::MultipartFormData& part) {
        in_file_part = part.name == kFileField && !seen;
        if (in_file_part) {
            seen = true;
            filename = part.filename;
            content_type = part.content_type;
            upload = files.begin();
        }
        return true;
    }

    void take(const char* data, size_t size) {
        if (!in_file_part || !upload) return;
        if (upload->size() + size > limit) {
            too_large = true;
            upload.reset();
        } else if (!upload->write(data, size)) {
            disk_failed = true;
            upload.reset();
        }
    }
};

void upload(Exchange& exchange, const httplib::ContentReader& reader, Services& services) {
    auto& response = exchange.response;
    const size_t limit = services.attachment_limit;
    // A refused body is still read (and dropped) up to the server's body limit, so that the answer
    // reaches a browser that is still sending instead of a closed connection.
    if (const auto length = announced_length(exchange.request);
        length && *length > limit + kFormOverhead) {
        discard_body(exchange.request, reader, response, kBodyLimit);
        return reply_too_large(response, limit, *length <= kBodyLimit);
    }
    if (!exchange.request.is_multipart_form_data()) {
        discard_body(exchange.request, reader, response, kBodyLimit);
        return reply_detail(response, 415,
                            "Send the file as multipart/form-data in the field \"file\".");
    }
    ReceivedFile received(services.attachment_files, limit);
    size_t read = 0;
    const bool complete =
        reader([&](const httplib::MultipartFormData& part) { return received.start_part(part); },
               [&](const char* data, size_t size) {
                   read += size;
                   if (read > kBodyLimit) return false;
                   received.take(data, size);
                   return true;
               });
    if (received.too_large || response.status == 413 || read > kBodyLimit) {
        return reply_too_large(response, limit, complete);
    }
    if (!complete) {
        response.set_header("Connection", "close");
        return reply_detail(response, 400, "The upload could not be read.");
    }
    if (received.disk_failed) throw std::runtime_error("an attachment could not be written");
    if (!received.seen || !received.upload) {
        FieldReader fields(nlohmann::json::object());
        fields.problem(kFileField, "Field required", "missing");
        return fields.reply(response);
    }
    const auto filename = safe_filename(received.filename);
    AttachmentRecord record;
    record.user_id = exchange.caller->user.id;
    record.filename = filename;
    record.mime = stored_mime(received.content_type, filename);
    record.size_bytes = static_cast<std::int64_t>(received.upload->size());
    record.stored_name = received.upload->keep();
    reply_json(response, 201,
               attachment_json(services.attachments.create(std::move(record), services.clock())));
}

std::optional<AttachmentRecord> owned(Exchange& exchange, Services& services) {
    auto record = services.attachments.find(exchange.caller->user.id, exchange.path_part(1));
    if (!record) reply_detail(exchange.response, 404, kNotFound);
    return record;
}

// RFC 5987 form for a file name in a header: anything but unreserved characters percent-encoded.
std::string header_encoded(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0xF];
        }
    }
    return encoded;
}

std::string download_path(const AttachmentRecord& record) {
    return std::string(kApiPrefix) + "/attachments/" + record.id + "/download";
}

// The stored bytes as a download. They are never run in the API's origin: the browser may not guess
// another type, and a document opened from here gets a sandbox.
void download(Exchange& exchange, Services& services) {
    const auto record = owned(exchange, services);
    if (!record) return;
    auto bytes = services.attachment_files.read(record->stored_name,
                                                static_cast<size_t>(record->size_bytes));
    if (!bytes) throw std::runtime_error("a stored attachment could not be read");
    auto& response = exchange.response;
    response.set_header("X-Content-Type-Options", "nosniff");
    response.set_header("Content-Security-Policy", "sandbox");
    response.set_header("Cache-Control", "private, no-store");
    response.set_header("Content-Disposition",
                        "attachment; filename*=UTF-8''" + header_encoded(record->filename));
    response.set_content(std::move(*bytes), record->mime);
}

}  // namespace

DocumentLookup attachment_documents(Services& services) {
    return [&services](const std::string& user_id,
                       const std::string& id) -> std::optional<StoredDocument> {
        const auto record = services.attachments.find(user_id, id);
        if (!record) return std::nullopt;
        return StoredDocument{record->filename,
                              record->mime,
                              record->filename,
                              record->size_bytes,
                              services.attachment_files.path_of(record->stored_name),
                              download_path(*record)};
    };
}

void register_attachment_routes(Router& router, Services& services) {
    router.upload("/attachments", Access::member,
                  [&services](Exchange& exchange, const httplib::ContentReader& reader) {
                      upload(exchange, reader, services);
                  });
    router.get("/attachments/([^/]+)/download", Access::member,
               [&services](Exchange& exchange) { download(exchange, services); });
}

}  // namespace veyrak::standin
