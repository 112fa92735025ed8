// Commands whose work touches windows: their arguments are read on the worker, then the work hops
// to the main thread, where windows live.
#pragma once

#include <functional>
#include <string>

#include "core/bridge/command_registry.hpp"
#include "core/platform.hpp"

namespace veyrak::host {

using MainWork = std::function<Outcome()>;
// Reads the call's arguments (throwing ArgumentError) and returns the work for the main thread.
using PrepareMainWork = std::function<MainWork(const Call&)>;

void add_main_thread_command(CommandRegistry& commands, Platform& platform, std::string name,
                             PrepareMainWork prepare);

}  // namespace veyrak::host
