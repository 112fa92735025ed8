// Start-up profile for the benchmark. With VEYRAK_STARTUP_TRACE set, each step of the start is
// written to standard error as "STARTUP host <epoch ms> <step>", on the wall clock so that the
// harness can place it beside the moment it launched the program and the page's own timings.
// Without the variable nothing is measured or written.
#pragma once

#include <string_view>

namespace veyrak::host {

inline constexpr const char* kStartupTraceVariable = "VEYRAK_STARTUP_TRACE";

// Reads the variable once; called first thing in main().
void start_startup_trace();
bool startup_trace_enabled();

// Each step is written the first time it is reached; later calls for it are ignored.
void startup_step(std::string_view step);

}  // namespace veyrak::host
