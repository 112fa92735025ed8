// Query parameters several lists and exports share: whole numbers in a range and windows of days.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "http/json_io.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

// Digits only (no sign, no blanks), within [low, high].
std::optional<std::int64_t> whole_number(const std::string& text, std::int64_t low,
                                         std::int64_t high);

// Half-open in milliseconds, so the end day is included whole by stopping at the start of the day
// after it.
struct DayWindow {
    Milliseconds from = std::numeric_limits<Milliseconds>::min();
    Milliseconds to = std::numeric_limits<Milliseconds>::max();
};

// `from` and `to` as calendar days (YYYY-MM-DD, UTC), both included, either left out or empty for
// an open end; a malformed one is added to `problems`.
DayWindow read_day_window(const httplib::Request& request, FieldReader& problems);

}  // namespace veyrak::standin
