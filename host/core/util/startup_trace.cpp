/*
 * Keeps one process-wide trace state. start_startup_trace reads the environment once and records
 * "main". startup_step writes a timestamped line for each step name the first time it is seen.
 */
#include "core/util/startup_trace.hpp"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "core/util/stderr_line.hpp"

namespace veyrak::host {

namespace {

struct Trace {
    bool enabled = false;
    std::mutex lock;
    std::set<std::string, std::less<>> reached;
};

Trace& trace() {
    static Trace instance;
    return instance;
}

}  // namespace

void start_startup_trace() {
    trace().enabled = std::getenv(kStartupTraceVariable) != nullptr;
    startup_step("main");
}

bool startup_trace_enabled() {
    return trace().enabled;
}

void startup_step(std::string_view step) {
    auto& state = trace();
    if (!state.enabled) return;
    const auto now = std::chrono::duration<double, std::milli>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    {
        const std::lock_guard guard(state.lock);
        // emplace fails for a name that is already present, so a repeated step returns without
        // writing.
        if (!state.reached.emplace(step).second) return;
    }
    write_stderr_line("STARTUP host " + std::to_string(now) + " " + std::string(step) + "\n");
}

}  // namespace veyrak::host
