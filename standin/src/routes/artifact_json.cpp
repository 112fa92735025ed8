/*
 * Builds the JSON a client gets for an artifact: its identity, where to view and download it, and
 * its share address. The share path is always given, while the full share URL needs a public base.
 */
#include "routes/artifact_json.hpp"

#include "http/router.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

std::string share_path(const ArtifactRecord& artifact) {
    return std::string(kApiPrefix) + "/share/" + artifact.share_token;
}

nlohmann::json artifact_json(const ArtifactRecord& artifact, const std::string& public_base_url) {
    auto base = public_base_url;
    while (base.ends_with('/')) base.pop_back();
    const auto path = share_path(artifact);
    return {{"artifact_id", artifact.id},
            {"title", artifact.title},
            {"kind", artifact.kind},
            {"version", artifact.version},
            {"view", {{"source", "artifacts"}, {"id", artifact.id}}},
            {"download_url", std::string(kApiPrefix) + "/artifacts/" + artifact.id + "/download"},
            {"share_path", path},
            {"share_url", base.empty() ? nlohmann::json(nullptr) : nlohmann::json(base + path)},
            {"visibility", artifact.visibility},
            {"expires_at", artifact.expires ? nlohmann::json(format_timestamp(*artifact.expires))
                                            : nlohmann::json(nullptr)}};
}

}  // namespace veyrak::standin
