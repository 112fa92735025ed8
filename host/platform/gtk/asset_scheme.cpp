// The address is split with GUri so the host and the still-encoded path reach the core's rules.
#include "platform/gtk/asset_scheme.hpp"

#include "core/util/startup_trace.hpp"
#include "platform/gtk/scheme_response.hpp"

namespace veyrak::host::gtk {

// A missing method counts as GET and a missing host as empty; an address GUri cannot parse is
// answered 404 without asking the server.
void serve_asset_request(AssetServer& assets, WebKitURISchemeRequest* request) {
    GUri* uri =
        g_uri_parse(webkit_uri_scheme_request_get_uri(request), G_URI_FLAGS_ENCODED, nullptr);
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    const auto response =
        uri == nullptr ? AssetResponse{404, "text/plain; charset=utf-8", {}, {}}
                       : assets.serve(method == nullptr ? "GET" : method,
                                      g_uri_get_host(uri) == nullptr ? "" : g_uri_get_host(uri),
                                      g_uri_get_path(uri));
    if (uri != nullptr) {
        // The path string is only built when tracing, and it has to be read before g_uri_unref
        // frees it.
        if (startup_trace_enabled()) startup_step(std::string("asset ") + g_uri_get_path(uri));
        g_uri_unref(uri);
    }
    HeaderList headers;
    // The policy header is sent only when the server supplied one.
    if (!response.content_security_policy.empty()) {
        headers.emplace_back("Content-Security-Policy", response.content_security_policy);
    }
    // The body is wrapped without copying, which relies on the server's cache outliving the
    // request.
    finish_request(request, response.status, response.content_type,
                   g_bytes_new_static(response.body.data(), response.body.size()), headers);
}

}  // namespace veyrak::host::gtk
