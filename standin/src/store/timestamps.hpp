// Instants as milliseconds since the epoch, and their one text form on the wire and in the
// database.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace veyrak::standin {

using Milliseconds = std::int64_t;

// The server's clock; tests replace it to move time forward without waiting.
using Clock = std::function<Milliseconds()>;

Milliseconds system_now_ms();

// "2026-12-15T11:44:06.123Z": fixed width, so ordering the text orders the instants.
std::string format_timestamp(Milliseconds instant);

}  // namespace veyrak::standin
