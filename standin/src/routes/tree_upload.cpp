// One upload batch into a collection: multipart parts "files[]" each followed by its "paths[]", and
// an optional "root_folder_id". Each file is streamed to a temporary file; the folders of its
// relative path are created under the target; files the ingest limits refuse, or whose path could
// escape the target, are kept as skipped documents with their reason and not counted as created.
#include "http/http_server.hpp"
#include "http/json_io.hpp"
#include "knowledge/ingest_limits.hpp"
#include "routes/routes.hpp"
#include "routes/tree_routes.hpp"
#include "routes/upload_names.hpp"

namespace veyrak::standin {

namespace {

// Cap on each text part, whether a relative path or the root folder id. take() drops a chunk that
// would push a part past 4096 bytes and sets field_too_long, and the whole batch is then answered
// 400 once the body has been read.
constexpr size_t kMaxFieldBytes = 4096;
constexpr const char* kUnsafePath = "path not allowed";

// One "files[]" part: its temporary upload, the client's name and type, and the text of the
// "paths[]" part that followed it. failed latches the first write error so that later chunks of
// that file are not written at all.
struct ReceivedFile {
    std::unique_ptr<AttachmentFiles::Upload> upload;
    std::string filename;
    std::string content_type;
    std::string path;
    bool failed = false;
};

// The parts as they arrive: file bytes into temporary files, the short text parts kept.
struct ReceivedBatch {
    // Only a reference to the file store is kept, so the store must outlive the batch.
    explicit ReceivedBatch(const AttachmentFiles& files) : files(files) {}

    const AttachmentFiles& files;
    std::vector<ReceivedFile> received;
    std::optional<std::string> root_folder_id;
    // Points either into received.back().path or into root_folder_id. start_part clears it before
    // any push_back, so it never points into a vector element that has since moved.
    std::string* text_part = nullptr;
    bool in_file = false;
    bool field_too_long = false;

    // Every part resets the routing first, so parts with other names have their bytes dropped. A
    // "paths[]" that arrives before any file is ignored, and a repeated "root_folder_id" starts
    // again from empty through emplace. It always returns true, so no part name stops the reader.
    bool start_part(const httplib::MultipartFormData& part) {
        in_file = false;
        text_part = nullptr;
        if (part.name == "files[]") {
            // begin() opens the temporary file that take() streams this part's bytes into.
            received.push_back({files.begin(), part.filename, part.content_type, "", false});
            in_file = true;
        } else if (part.name == "paths[]" && !received.empty()) {
            text_part = &received.back().path;
        } else if (part.name == "root_folder_id") {
            root_folder_id.emplace();
            text_part = &*root_folder_id;
        }
        return true;
    }

    void take(const char* data, size_t size) {
        if (in_file) {
            auto& file = received.back();
            if (!file.failed && !file.upload->write(data, size)) file.failed = true;
        } else if (text_part) {
            // An oversized chunk is not appended at all, not even in part; reading goes on so the
            // body is fully consumed before the refusal.
            if (text_part->size() + size > kMaxFieldBytes) {
                field_too_long = true;
            } else {
                text_part->append(data, size);
            }
        }
    }
};

// The skipped answer names the path as the client gave it, not the cleaned filename.
nlohmann::json skipped_item(const std::string& path, const std::string& reason) {
    return {{"filename", path}, {"status", kStatusSkipped}, {"skip_reason", reason}};
}

}  // namespace

// The right is checked before any byte of the body is read. The multipart body is then read in one
// pass, and only after that does anything touch the store, so a batch refused for a bad read, a
// long field or a missing root folder stores no document.
void upload_tree_batch(Exchange& exchange, const httplib::ContentReader& reader,
                       KnowledgeServices& services, const TreeMount& mount) {
    auto& response = exchange.response;
    const auto kb_id = exchange.path_part(1);
    // allow has already answered, so the body is only drained under the body limit.
    if (!mount.allow(exchange, kb_id, TreeRight::contribute)) {
        return discard_body(exchange.request, reader, response, kBodyLimit);
    }
    if (!exchange.request.is_multipart_form_data()) {
        discard_body(exchange.request, reader, response, kBodyLimit);
        return reply_detail(response, 415, "Send the files as multipart/form-data.");
    }
    ReceivedBatch batch(services.files);
    const bool complete =
        reader([&](const httplib::MultipartFormData& part) { return batch.start_part(part); },
               [&](const char* data, size_t size) {
                   batch.take(data, size);
                   return true;
               });
    // The body stopped partway, so the connection is closed rather than reused.
    if (!complete) {
        response.set_header("Connection", "close");
        return reply_detail(response, 400, "The upload could not be read.");
    }
    // A long field is refused with 400 before write failures are checked; a write failure throws
    // instead of answering.
    if (batch.field_too_long) return reply_detail(response, 400, "A path is too long.");
    for (const auto& file : batch.received) {
        if (file.failed) throw std::runtime_error("an uploaded document could not be written");
    }
    FolderId root;
    // A missing or empty root_folder_id places the batch at the collection's top level.
    if (batch.root_folder_id && !batch.root_folder_id->empty()) root = *batch.root_folder_id;
    if (root && !services.knowledge.folder_exists(kb_id, *root)) {
        return reply_detail(response, 404, "Folder not found");
    }
    int created = 0;
    auto items = nlohmann::json::array();
    for (auto& file : batch.received) {
        // Without a "paths[]" part the client's filename serves as the path.
        const auto given_path = file.path.empty() ? file.filename : file.path;
        const auto size = static_cast<std::int64_t>(file.upload->size());
        KbDocumentRecord document;
        document.kb_id = kb_id;
        document.folder_id = root;
        document.size_bytes = size;
        const auto path = upload_path(given_path);
        // A path that upload_path cannot accept is skipped with kUnsafePath; otherwise the ingest
        // limits judge the cleaned path and the file's size.
        const auto reason = path ? refusal(ingest_limits(), *path, size) : kUnsafePath;
        // When the path did not parse, the raw given path is cleaned instead; safe_filename still
        // keeps only its last segment.
        document.filename = safe_filename(path ? path->filename : given_path);
        document.mime = stored_mime(file.content_type, document.filename);
        // Skipped documents are still recorded, at the root folder and with no stored file, since
        // their folders are never created and keep() is not called.
        if (reason) {
            document.status = kStatusSkipped;
            document.skip_reason = *reason;
            services.knowledge.add_document(std::move(document), services.clock());
            items.push_back(skipped_item(given_path, *reason));
            continue;
        }
        // Folders of the relative path are created only for accepted files, so a refused file
        // leaves no empty folders behind.
        document.folder_id =
            services.knowledge.ensure_path(kb_id, root, path->folders, services.clock());
        document.status = kStatusQueued;
        // keep() turns the temporary file into a stored one and gives its stored name.
        document.stored_name = file.upload->keep();
        services.knowledge.add_document(std::move(document), services.clock());
        items.push_back(
            {{"filename", given_path}, {"status", kStatusQueued}, {"skip_reason", nullptr}});
        ++created;
    }
    // The worker is woken once, after every document of the batch is recorded; created counts only
    // the queued ones.
    services.worker.wake();
    reply_json(response, 201, {{"created", created}, {"items", items}});
}

}  // namespace veyrak::standin
