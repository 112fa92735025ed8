// UTC formatting of instants with millisecond precision and a fixed width.
#include "store/timestamps.hpp"

#include <chrono>
#include <cstdio>

namespace veyrak::standin {

// Wall-clock time from system_clock, which can jump backwards if the system clock is set back.
Milliseconds system_now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// floor<days> splits the instant into a date and a time of day, so instants before the epoch still
// get a time within the day. For example, -1 formats as 1969-12-31T23:59:59.999Z.
std::string format_timestamp(Milliseconds instant) {
    using namespace std::chrono;
    const sys_time<milliseconds> point{milliseconds(instant)};
    const auto day = floor<days>(point);
    const year_month_day date{day};
    // With a milliseconds duration, hh_mm_ss reports subseconds in milliseconds, which is why
    // %03lld prints exactly three digits.
    const hh_mm_ss time{point - day};
    // The usual form takes 24 characters plus the terminator, so 64 leaves room for wider years.
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()),
                  static_cast<long long>(time.subseconds().count()));
    return text;
}

namespace {

// Reads exactly `width` digits at `at`, advancing it.
std::optional<int> digits(std::string_view text, size_t& at, size_t width) {
    // Fails without moving at when fewer than width characters remain or any of them is not an
    // ASCII digit.
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (size_t index = 0; index < width; ++index) {
        const char c = text[at + index];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    at += width;
    return value;
}

// Consumes expected only when it is the next character; on a miss, at stays where it was.
bool take(std::string_view text, size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

// Minutes east of UTC, or nullopt when the zone is malformed.
std::optional<int> zone_offset(std::string_view text, size_t& at) {
    // Z in either case means UTC, an offset of 0.
    if (take(text, at, 'Z') || take(text, at, 'z')) return 0;
    if (at >= text.size() || (text[at] != '+' && text[at] != '-')) return std::nullopt;
    const int sign = text[at++] == '-' ? -1 : 1;
    const auto hours = digits(text, at, 2);
    if (!hours || *hours > 23) return std::nullopt;
    int minutes = 0;
    // The minutes are optional only when the hours end the text. Anything after the hours, with or
    // without a colon, must be two digits. So +05 gives 300, -05:30 gives -330, and +05x fails.
    if (at < text.size()) {
        take(text, at, ':');
        const auto given = digits(text, at, 2);
        if (!given || *given > 59) return std::nullopt;
        minutes = *given;
    }
    return sign * (*hours * 60 + minutes);
}

}  // namespace

// Fields are read in strict order at fixed widths, and any failure gives nullopt. date.ok()
// refuses impossible dates such as 2025-02-30.
std::optional<Milliseconds> parse_timestamp(std::string_view text) {
    using namespace std::chrono;
    size_t at = 0;
    const auto year = digits(text, at, 4);
    if (!year || !take(text, at, '-')) return std::nullopt;
    const auto month = digits(text, at, 2);
    if (!month || !take(text, at, '-')) return std::nullopt;
    const auto day = digits(text, at, 2);
    if (!day || !(take(text, at, 'T') || take(text, at, 't'))) return std::nullopt;
    const year_month_day date{std::chrono::year(*year), std::chrono::month(*month),
                              std::chrono::day(*day)};
    if (!date.ok()) return std::nullopt;
    const auto hour = digits(text, at, 2);
    if (!hour || *hour > 23 || !take(text, at, ':')) return std::nullopt;
    const auto minute = digits(text, at, 2);
    if (!minute || *minute > 59) return std::nullopt;
    int second = 0;
    int millis = 0;
    // Seconds are optional, and a fraction is accepted only after them, with either '.' or ','
    // before it.
    if (take(text, at, ':')) {
        const auto given = digits(text, at, 2);
        if (!given || *given > 59) return std::nullopt;
        second = *given;
        if (take(text, at, '.') || take(text, at, ',')) {
            // Only the first three digits count; the rest are finer than the clock keeps.
            size_t fraction_digits = 0;
            for (; at < text.size() && text[at] >= '0' && text[at] <= '9';
                 ++at, ++fraction_digits) {
                if (fraction_digits < 3) millis = millis * 10 + (text[at] - '0');
            }
            if (fraction_digits == 0) return std::nullopt;
            // Pads the fraction to milliseconds: .5 becomes 500 and .12 becomes 120. Digits past
            // the third are consumed but dropped, so .1239 gives 123.
            for (; fraction_digits < 3; ++fraction_digits) millis *= 10;
        }
    }
    const auto offset = zone_offset(text, at);
    // Any text left after the zone is refused.
    if (!offset || at != text.size()) return std::nullopt;
    const auto local =
        sys_days(date) + hours(*hour) + minutes(*minute) + seconds(second) + milliseconds(millis);
    // The offset counts minutes east, so subtracting it gives UTC. For example, 12:00+02:00
    // becomes 10:00Z.
    return duration_cast<milliseconds>(local.time_since_epoch() - minutes(*offset)).count();
}

}  // namespace veyrak::standin
