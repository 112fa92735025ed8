// Status codes only matter to the bootstrap script (ok or not); the page sees the text.
#include "core/bridge/wire.hpp"

#include <algorithm>

#include "core/util/percent_decode.hpp"

namespace veyrak::host {

namespace {

constexpr std::string_view kJsonType = "application/json";
constexpr std::string_view kBytesType = "application/octet-stream";
constexpr std::string_view kTextType = "text/plain; charset=utf-8";

// Only lower-case ASCII letters, digits and '_'; "Diag" or "a-b" make the path no command.
bool is_command_character(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Drops parameters and trailing spaces: "application/octet-stream ; q=1" gives
// "application/octet-stream". Letter case is not folded.
std::string_view media_type(std::string_view content_type) {
    auto type = content_type.substr(0, content_type.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    return type;
}

Bytes to_bytes(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

WireResponse text_response(int status, std::string_view text) {
    return {status, std::string(kTextType), to_bytes(text)};
}

// The parameter's raw (still percent-encoded) value.
std::optional<std::string_view> query_parameter(std::string_view query, std::string_view name) {
    // Walks '&'-separated pairs and returns the first whose name matches exactly, skipping pairs
    // without '='. For "a=1&args=%7B%7D" and "args", the result is "%7B%7D".
    while (!query.empty()) {
        const auto end = query.find('&');
        const auto pair = query.substr(0, end);
        const auto equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == name) {
            return pair.substr(equals + 1);
        }
        if (end == std::string_view::npos) break;
        query.remove_prefix(end + 1);
    }
    return std::nullopt;
}

std::variant<Json, std::string> parse_arguments(std::string_view text) {
    // An empty body means no arguments: an empty object.
    if (text.empty()) return Json::object();
    // Parsing with exceptions off yields a discarded value on bad JSON instead of throwing. Valid
    // JSON that is not an object, such as "[1]", is refused next.
    Json args = Json::parse(text, nullptr, false);
    if (args.is_discarded()) return std::string("arguments are not valid JSON");
    if (!args.is_object()) return std::string("arguments must be a JSON object");
    return args;
}

}  // namespace

GateVerdict check_gate(const RequestHead& head) {
    // The method is tested first, so a non-POST gets 405 whatever its origin. A missing Origin
    // header compares unequal and is refused.
    if (head.method != "POST") return GateVerdict::wrong_method;
    if (head.origin != kPageOrigin) return GateVerdict::refused;
    if (!head.from_registered_view || !head.view_on_page_origin) return GateVerdict::refused;
    return GateVerdict::accept;
}

std::optional<std::string> command_from_path(std::string_view path) {
    if (!path.starts_with('/')) return std::nullopt;
    path.remove_prefix(1);
    // "/" leaves an empty name and "/a/b" contains '/', so both are no command.
    if (path.empty() || !std::all_of(path.begin(), path.end(), is_command_character)) {
        return std::nullopt;
    }
    return std::string(path);
}

std::variant<DecodedBody, std::string> decode_body(std::string_view content_type,
                                                   std::string_view query, Bytes body) {
    DecodedBody decoded;
    if (media_type(content_type) == kBytesType) {
        // The query's args are optional; without them the arguments stay an empty object. A failed
        // percent-decode is reported with the same text as bad JSON.
        if (const auto encoded_args = query_parameter(query, "args")) {
            const auto text = percent_decode(*encoded_args);
            if (!text) return std::string("arguments are not valid JSON");
            auto args = parse_arguments(*text);
            if (auto* error = std::get_if<std::string>(&args)) return std::move(*error);
            decoded.args = std::move(std::get<Json>(args));
        }
        decoded.bytes = std::move(body);
        return decoded;
    }
    // Any other content type is read as JSON text, and the bytes stay empty.
    auto args =
        parse_arguments(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    if (auto* error = std::get_if<std::string>(&args)) return std::move(*error);
    decoded.args = std::move(std::get<Json>(args));
    return decoded;
}

WireResponse encode_outcome(Outcome outcome) {
    if (outcome.ok()) {
        if (outcome.is_bytes())
            return {200, std::string(kBytesType), std::move(outcome).take_data()};
        // The replace handler substitutes invalid UTF-8 in strings instead of letting dump throw.
        return {200, std::string(kJsonType),
                to_bytes(outcome.json().dump(-1, ' ', false, Json::error_handler_t::replace))};
    }
    const auto& failure = outcome.error();
    // bad_arguments maps to 400, not_allowed to 403 and unknown_command to 404. failed leaves the
    // switch and takes the 500 below.
    switch (failure.kind) {
        case FailureKind::bad_arguments:
            return text_response(400, failure.message);
        case FailureKind::not_allowed:
            return text_response(403, failure.message);
        case FailureKind::unknown_command:
            return text_response(404, failure.message);
        case FailureKind::failed:
            break;
    }
    return text_response(500, failure.message);
}

WireResponse encode_gate_refusal(GateVerdict verdict) {
    // Only wrong_method gets 405. Any other verdict, accept included, gets 403.
    if (verdict == GateVerdict::wrong_method) return text_response(405, "method not allowed");
    return text_response(403, "not allowed");
}

}  // namespace veyrak::host
