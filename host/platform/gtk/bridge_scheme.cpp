// The engine sends no preflight to this scheme and the handler runs before any CORS check, so the
// Origin header and the registered web view are checked before the body is read or anything acts.
#include "platform/gtk/bridge_scheme.hpp"

#include <libsoup/soup.h>

#include <memory>
#include <optional>

#include "core/bridge/wire.hpp"
#include "core/util/startup_trace.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/scheme_response.hpp"

namespace veyrak::host::gtk {

namespace {

constexpr gsize kReadChunk = 64 * 1024;

const HeaderList& cors_headers() {
    static const HeaderList headers{{"Access-Control-Allow-Origin", std::string(kPageOrigin)},
                                    {"Vary", "Origin"}};
    return headers;
}

// The body's buffer is handed to the engine as it is: a large answer is not copied on the main
// thread.
void finish(WebKitURISchemeRequest* request, WireResponse response) {
    auto* body = new Bytes(std::move(response.body));
    finish_request(request, response.status, response.content_type,
                   g_bytes_new_with_free_func(
                       body->data(), body->size(),
                       [](gpointer bytes) { delete static_cast<Bytes*>(bytes); }, body),
                   cors_headers());
}

// Null when the body is larger than the bridge accepts or cannot be read.
std::optional<Bytes> read_body(WebKitURISchemeRequest* request) {
    Bytes body;
    GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);
    if (stream == nullptr) return body;  // an empty body
    const GObjectPtr<GInputStream> owned(stream);
    for (;;) {
        const auto offset = body.size();
        if (offset >= kMaxRequestBody) return std::nullopt;
        body.resize(offset + kReadChunk);
        gsize read = 0;
        if (!g_input_stream_read_all(stream, body.data() + offset, kReadChunk, &read, nullptr,
                                     nullptr)) {
            return std::nullopt;
        }
        body.resize(offset + read);
        if (read < kReadChunk) return body;
    }
}

std::string query_of(const char* address) {
    GUri* uri = g_uri_parse(address, G_URI_FLAGS_ENCODED, nullptr);
    if (uri == nullptr) return {};
    const char* query = g_uri_get_query(uri);
    std::string text = query == nullptr ? "" : query;
    g_uri_unref(uri);
    return text;
}

std::optional<std::string_view> header(SoupMessageHeaders* headers, const char* name) {
    const char* value = headers == nullptr ? nullptr : soup_message_headers_get_one(headers, name);
    if (value == nullptr) return std::nullopt;
    return std::string_view(value);
}

}  // namespace

BridgeScheme::BridgeScheme(const BridgeRuntime& runtime, WindowOfView window_of)
    : runtime_(runtime), window_of_(std::move(window_of)) {}

void BridgeScheme::handle(WebKitURISchemeRequest* request) const {
    const auto* window = window_of_(webkit_uri_scheme_request_get_web_view(request));
    SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    const RequestHead head{method == nullptr ? "" : method, header(headers, "Origin"),
                           window != nullptr, window != nullptr && window->shows_page_origin()};
    if (const auto verdict = check_gate(head); verdict != GateVerdict::accept) {
        finish(request, encode_gate_refusal(verdict));
        return;
    }
    const auto command = command_from_path(webkit_uri_scheme_request_get_path(request));
    if (!command) {
        finish(request,
               encode_outcome(Outcome::failure(FailureKind::unknown_command, "unknown command")));
        return;
    }
    auto body = read_body(request);
    if (!body) {
        finish(request, encode_outcome(Outcome::failure(FailureKind::bad_arguments,
                                                        "the request body is too large")));
        return;
    }
    auto decoded =
        decode_body(header(headers, "Content-Type").value_or(""),
                    query_of(webkit_uri_scheme_request_get_uri(request)), std::move(*body));
    if (auto* error = std::get_if<std::string>(&decoded)) {
        finish(request, encode_outcome(Outcome::failure(FailureKind::bad_arguments, *error)));
        return;
    }
    auto& arguments = std::get<DecodedBody>(decoded);
    startup_step("bridge call " + *command);

    // The hand-over keeps the request alive; it is run or dropped on the main thread, so the
    // request is finished and released there.
    const std::shared_ptr<WebKitURISchemeRequest> pending(
        WEBKIT_URI_SCHEME_REQUEST(g_object_ref(request)), g_object_unref);
    runtime_.call(Call{*command, window->label(), std::move(arguments.args),
                       std::move(arguments.bytes), window->id()},
                  [pending](WireResponse response) { finish(pending.get(), std::move(response)); });
}

}  // namespace veyrak::host::gtk
