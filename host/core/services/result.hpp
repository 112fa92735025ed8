// The result of a service operation that may be refused: a value, or the error text the page
// receives.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace veyrak::host {

struct Refusal {
    std::string text;
};

template <typename T>
class [[nodiscard]] Result {
  public:
    Result(T value) : state_(std::move(value)) {}
    Result(Refusal refusal) : state_(std::move(refusal)) {}

    bool ok() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<T>(state_); }
    const T& value() const& { return std::get<T>(state_); }
    T&& value() && { return std::get<T>(std::move(state_)); }
    const std::string& error() const { return std::get<Refusal>(state_).text; }

  private:
    std::variant<T, Refusal> state_;
};

// An operation that either succeeds with nothing to report or is refused.
struct Done {};
using Check = Result<Done>;

inline Refusal refuse(std::string text) {
    return Refusal{std::move(text)};
}

}  // namespace veyrak::host
