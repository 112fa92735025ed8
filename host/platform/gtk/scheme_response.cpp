// Builds the WebKit response object; called on the main thread only.
#include "platform/gtk/scheme_response.hpp"

#include <libsoup/soup.h>

#include "platform/gtk/gobject_ptr.hpp"

namespace veyrak::host::gtk {

void finish_request(WebKitURISchemeRequest* request, int status, std::string_view content_type,
                    GBytes* body, const HeaderList& headers) {
    // Takes ownership at once, so the caller's reference is released on every path; the memory
    // stream holds its own reference to the body.
    const GBytesPtr owned_body(body);
    const std::string type(content_type);
    const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
    // The response's length is the body's byte size.
    const GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body))));
    webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
    webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
    SoupMessageHeaders* header_list = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Content-Type is added first, then the extra headers in list order; because these are
    // appends, a name repeated in headers gains a second value rather than replacing the first.
    soup_message_headers_append(header_list, "Content-Type", type.c_str());
    for (const auto& [name, value] : headers) {
        soup_message_headers_append(header_list, name.c_str(), value.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response.get(), header_list);  // takes ownership
    // The local references to the response and the stream drop after this call, at the end of the
    // function.
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace veyrak::host::gtk
