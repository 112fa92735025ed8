// Instants as milliseconds since the epoch, and their one text form on the wire and in the
// database.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veyrak::standin {

using Milliseconds = std::int64_t;

// The server's clock; tests replace it to move time forward without waiting.
using Clock = std::function<Milliseconds()>;

Milliseconds system_now_ms();

// "2026-12-15T11:44:06.123Z": fixed width, so ordering the text orders the instants.
std::string format_timestamp(Milliseconds instant);

// An ISO 8601 instant in the extended form: a date, "T", hours and minutes with optional seconds
// and fraction, and "Z" or an offset ("+03:00", "-0530", "+05"). Text without a zone names no
// single instant and is refused, as is any field out of its range.
std::optional<Milliseconds> parse_timestamp(std::string_view text);

}  // namespace veyrak::standin
