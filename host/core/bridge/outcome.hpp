// The answer of one bridge call: a JSON value, raw bytes, or an expected failure with its text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace veyrak::host {

// Insertion-ordered, so a value the page stores comes back with its members in the page's order.
using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

enum class FailureKind {
    bad_arguments,    // the call's arguments are missing or of the wrong type
    not_allowed,      // the grant or a scope refuses it
    unknown_command,  // nothing is registered under the name
    failed,           // the service tried and could not
};

struct Failure {
    FailureKind kind;
    std::string message;
};

// Plain members rather than a variant: GCC 12 reports false uninitialised reads on moved variants.
class Outcome {
  public:
    static Outcome value(Json json) {
        Outcome outcome;
        outcome.json_ = std::move(json);
        return outcome;
    }
    static Outcome null() { return value(Json()); }
    static Outcome bytes(Bytes data) {
        Outcome outcome;
        outcome.bytes_ = std::move(data);
        outcome.is_bytes_ = true;
        return outcome;
    }
    static Outcome failure(FailureKind kind, std::string message) {
        Outcome outcome;
        outcome.failure_ = Failure{kind, std::move(message)};
        return outcome;
    }

    bool ok() const { return !failure_.has_value(); }
    bool is_bytes() const { return is_bytes_; }
    const Json& json() const { return json_; }
    const Bytes& data() const { return bytes_; }
    // Moves the bytes out, so a large answer reaches the page without a copy.
    Bytes take_data() && { return std::move(bytes_); }
    const Failure& error() const { return failure_.value(); }

  private:
    Outcome() = default;

    Json json_;
    Bytes bytes_;
    bool is_bytes_ = false;
    std::optional<Failure> failure_;
};

}  // namespace veyrak::host
