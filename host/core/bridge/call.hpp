// One bridge call as the dispatcher sees it. The label comes from the host's registry of web views.
#pragma once

#include <string>

#include "core/bridge/outcome.hpp"

namespace veyrak::host {

struct Call {
    std::string command;
    std::string label;  // the calling window's label, never taken from the page
    Json args = Json::object();
    Bytes bytes;
};

}  // namespace veyrak::host
