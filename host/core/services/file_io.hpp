// Whole reads and writes on an open descriptor, retrying short transfers and interrupted calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/services/result.hpp"

namespace veyrak::host {

// Reads to the end of the file; refuses when it holds more than max_bytes (the file may grow while
// read).
Result<std::vector<std::uint8_t>> read_to_end(int fd, std::uint64_t max_bytes);

Check write_all(int fd, std::span<const std::uint8_t> bytes);

// The error text for the current errno, prefixed with what was being done.
Refusal refusal_from_errno(const char* doing);

}  // namespace veyrak::host
