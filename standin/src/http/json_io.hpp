// JSON answers, the {"detail": …} error body, and field checks that gather 422 validation lists.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace veyrak::standin {

void reply_json(httplib::Response& response, int status, const nlohmann::json& body);
void reply_detail(httplib::Response& response, int status, std::string_view detail);
// 500 with an empty object: no detail, so nothing of the failure's cause leaves the server.
void reply_internal_error(httplib::Response& response);

// Parses a request body that must be one JSON object; answers 400 with a clear detail and returns
// nothing when it is empty, malformed or another kind of value.
std::optional<nlohmann::json> parse_json_object(const std::string& body,
                                                httplib::Response& response);

// Reads fields of a JSON object body and gathers one {loc, msg, type} entry per problem, so a
// client sees every wrong field at once.
class FieldReader {
  public:
    explicit FieldReader(const nlohmann::json& body) : body_(body) {}

    // A present text; missing or of another type is a problem (the result is then empty).
    std::string required_text(const std::string& name);
    // A text that may be absent or null.
    std::optional<std::string> optional_text(const std::string& name);
    // A boolean that falls back when absent.
    bool boolean(const std::string& name, bool fallback);

    // Adds a problem found by the caller (too short, taken, …).
    void problem(const std::string& name, std::string message, std::string type);

    bool ok() const { return problems_.empty(); }
    // Answers 422 with the list; call only when !ok().
    void reply(httplib::Response& response) const;

  private:
    const nlohmann::json& body_;
    nlohmann::json problems_ = nlohmann::json::array();
};

}  // namespace veyrak::standin
