// The JSON form of an artifact that the client reads, the same from the tool result and from the
// artifact routes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "store/artifacts_repository.hpp"

namespace veyrak::standin {

// The server-relative address of the artifact's public link.
std::string share_path(const ArtifactRecord& artifact);

// `public_base_url` is the configured public address of the server ("" when unset): the complete
// link is known only then.
nlohmann::json artifact_json(const ArtifactRecord& artifact, const std::string& public_base_url);

}  // namespace veyrak::standin
