// The bridge's transport rules without the transport: which requests may reach the dispatcher, how
// a request body becomes arguments, and how an outcome becomes a status, a content type and a body.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "core/bridge/call.hpp"
#include "core/bridge/outcome.hpp"

namespace veyrak::host {

// The page origin exactly as the web engine sends it in the Origin header.
inline constexpr std::string_view kPageOrigin = "veyrak://localhost";
// Bodies above this are refused before they are read whole.
inline constexpr std::size_t kMaxRequestBody = 64 * 1024 * 1024;

struct RequestHead {
    std::string_view method;
    std::optional<std::string_view> origin;
    bool from_registered_view = false;  // the web view is one of the host's own windows
    bool view_on_page_origin = false;   // and it still shows the app, not a page it navigated to
};

enum class GateVerdict { accept, wrong_method, refused };

// Decided before the body is read or anything acts: the engine sends no preflight to this scheme,
// so this is the whole gate.
GateVerdict check_gate(const RequestHead& head);

// "/diag_mode" → "diag_mode"; anything but one segment of lower-case letters, digits and '_' is
// no command.
std::optional<std::string> command_from_path(std::string_view path);

struct DecodedBody {
    Json args = Json::object();
    Bytes bytes;
};

// JSON bodies carry the arguments; a raw body carries bytes, with the arguments as JSON in the
// query's `args` parameter. The error text is the argument refusal.
std::variant<DecodedBody, std::string> decode_body(std::string_view content_type,
                                                   std::string_view query, Bytes body);

struct WireResponse {
    int status;
    std::string content_type;
    Bytes body;
};

// Takes the outcome, so bytes move into the response rather than being copied.
WireResponse encode_outcome(Outcome outcome);
WireResponse encode_gate_refusal(GateVerdict verdict);

}  // namespace veyrak::host
