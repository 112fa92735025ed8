// One bridge call as the dispatcher sees it. The label comes from the host's registry of web views.
#pragma once

#include <cstdint>
#include <string>

#include "core/bridge/outcome.hpp"

namespace veyrak::host {

// One window instance; never reused within a run, so a closed window's rights cannot pass to a
// later window that happens to get the same label.
using WindowId = std::uint64_t;

struct Call {
    std::string command;
    std::string label;  // the calling window's label, never taken from the page
    Json args = Json::object();
    Bytes bytes;
    WindowId window = 0;  // the calling window instance, from the same registry
};

}  // namespace veyrak::host
