// Serves the built client at "/" with the right content types, Cache-Control: no-cache and a policy
// that lets only its own origin frame it.
#pragma once

#include <httplib.h>

#include <filesystem>

namespace veyrak::standin {

// Returns false when `folder` is not a readable directory.
bool mount_client(httplib::Server& server, const std::filesystem::path& folder);

}  // namespace veyrak::standin
