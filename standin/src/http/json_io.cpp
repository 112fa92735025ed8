// Error bodies always carry "detail": a text for single failures, a list of {loc, msg, type} for
// validation.
#include "http/json_io.hpp"

#include <utility>

namespace veyrak::standin {

namespace {

constexpr const char* kJsonType = "application/json";

}  // namespace

void reply_json(httplib::Response& response, int status, const nlohmann::json& body) {
    response.status = status;
    // Compact output with non-ASCII characters left unescaped; with the replace handler, invalid
    // UTF-8 in a string becomes U+FFFD instead of making dump() throw, so an error reply cannot
    // itself fail.
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         kJsonType);
}

void reply_detail(httplib::Response& response, int status, std::string_view detail) {
    // The detail becomes the only key, e.g. {"detail":"The request needs a JSON object body."}.
    reply_json(response, status, {{"detail", detail}});
}

void reply_internal_error(httplib::Response& response) {
    // Whatever the failed handler had prepared, a stream included, is dropped: only the status goes
    // out, and the client shows its own text for it.
    response.headers.erase("Content-Type");
    response.headers.erase("Content-Disposition");
    response.headers.erase("Cache-Control");
    // std::exchange empties the releaser before it runs, so it is called at most once. The false
    // argument tells the stream's owner that its content was not sent.
    if (auto release = std::exchange(response.content_provider_resource_releaser_, nullptr)) {
        release(false);
    }
    // Without these resets the server would still stream from the dropped provider instead of
    // writing the JSON body set below.
    response.content_length_ = 0;
    response.content_provider_ = nullptr;
    response.is_chunked_content_provider_ = false;
    reply_json(response, 500, nlohmann::json::object());
}

std::optional<nlohmann::json> parse_json_object(const std::string& body,
                                                httplib::Response& response) {
    // An empty body gets its own message instead of a parse error about its first byte.
    if (body.empty()) {
        reply_detail(response, 400, "The request needs a JSON object body.");
        return std::nullopt;
    }
    try {
        auto value = nlohmann::json::parse(body);
        // Arrays, strings, numbers and literals parse without error but still fall through to the
        // 400 below.
        if (value.is_object()) return value;
        reply_detail(response, 400, "The request body must be a JSON object.");
    } catch (const nlohmann::json::parse_error& error) {
        reply_detail(
            response, 400,
            "The request body is not valid JSON (at byte " + std::to_string(error.byte) + ").");
    }
    return std::nullopt;
}

std::string FieldReader::required_text(const std::string& name) {
    const auto found = body_.find(name);
    // An explicit null counts as missing, so {"name": null} is reported with type "missing".
    if (found == body_.end() || found->is_null()) {
        problem(name, "Field required", "missing");
        return {};
    }
    if (!found->is_string()) {
        problem(name, "Input should be a valid string", "string_type");
        return {};
    }
    // On a problem the empty result is not a valid value; callers check ok() before using what
    // they read.
    return found->get<std::string>();
}

std::optional<std::string> FieldReader::optional_text(const std::string& name) {
    const auto found = body_.find(name);
    if (found == body_.end() || found->is_null()) return std::nullopt;
    if (!found->is_string()) {
        problem(name, "Input should be a valid string", "string_type");
        return std::nullopt;
    }
    return found->get<std::string>();
}

bool FieldReader::boolean(const std::string& name, bool fallback) {
    const auto found = body_.find(name);
    // A value of the wrong type also returns the fallback, but the recorded problem makes ok()
    // false.
    if (found == body_.end() || found->is_null()) return fallback;
    if (!found->is_boolean()) {
        problem(name, "Input should be a valid boolean", "bool_type");
        return fallback;
    }
    return found->get<bool>();
}

void FieldReader::problem(const std::string& name, std::string message, std::string type) {
    // One entry looks like {"loc":["body","email"],"msg":"Field required","type":"missing"}.
    problems_.push_back(
        {{"loc", {"body", name}}, {"msg", std::move(message)}, {"type", std::move(type)}});
}

void FieldReader::reply(httplib::Response& response) const {
    // Every problem gathered so far goes out in one array.
    reply_json(response, 422, {{"detail", problems_}});
}

}  // namespace veyrak::standin
