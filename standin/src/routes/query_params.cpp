/*
 * Reads the query values several lists share: whole_number accepts only a short run of digits
 * within given bounds, and read_day_window turns optional from and to days into a half-open
 * millisecond window, adding a problem to the caller's FieldReader for each malformed day instead
 * of stopping.
 */
#include "routes/query_params.hpp"

#include <algorithm>

namespace veyrak::standin {

namespace {

constexpr Milliseconds kDay = 86'400'000;

// The first instant of a YYYY-MM-DD day in UTC.
std::optional<Milliseconds> day_start(const std::string& day) {
    // Anything but ten characters is refused before parse_timestamp sees it.
    if (day.size() != 10) return std::nullopt;
    return parse_timestamp(day + "T00:00Z");
}

}  // namespace

std::optional<std::int64_t> whole_number(const std::string& text, std::int64_t low,
                                         std::int64_t high) {
    // At most nine digits keeps the value below a billion, so stoll can neither overflow nor
    // throw.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const auto number = std::stoll(text);
    if (number < low || number > high) return std::nullopt;
    return number;
}

DayWindow read_day_window(const httplib::Request& request, FieldReader& problems) {
    DayWindow window;
    if (const auto text = request.get_param_value("from"); !text.empty()) {
        if (const auto start = day_start(text))
            window.from = *start;
        else
            problems.problem("from", "Input should be a date as YYYY-MM-DD",
                             "date_from_datetime_parsing");
    }
    if (const auto text = request.get_param_value("to"); !text.empty()) {
        if (const auto start = day_start(text))
            window.to = *start + kDay;
        else
            problems.problem("to", "Input should be a date as YYYY-MM-DD",
                             "date_from_datetime_parsing");
    }
    return window;
}

}  // namespace veyrak::standin
