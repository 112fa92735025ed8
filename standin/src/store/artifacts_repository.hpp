// Artifacts as plain records. Reads for the owner name the owner, so another user's artifact is as
// absent as one that never existed; only the share link finds an artifact by its token alone. The
// methods that take a Connection run inside a transaction the caller holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/database.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct ArtifactRecord {
    std::string id;
    std::string user_id;
    std::string conversation_id;
    std::optional<std::string> message_id;
    std::string title;
    std::string kind;  // "html", "markdown", "svg" or "text"
    std::string content;
    std::int64_t version = 1;
    std::string visibility = "private";  // "private", "internal" or "link"
    std::optional<Milliseconds> expires;
    std::string share_token;
    Milliseconds created = 0;
};

// What a sharing change asks for: a field left empty keeps its value; `expires` holding nullopt
// clears the expiry.
struct SharingChange {
    std::optional<std::string> visibility;
    std::optional<std::optional<Milliseconds>> expires;
};

class ArtifactsRepository {
  public:
    explicit ArtifactsRepository(Database& database) : database_(database) {}

    // Fills in id, share_token and created.
    ArtifactRecord create(Connection& db, ArtifactRecord record, Milliseconds now);
    std::optional<ArtifactRecord> find(const std::string& user_id, const std::string& id);
    std::optional<ArtifactRecord> find_by_share_token(const std::string& token);
    // Oldest first.
    std::vector<ArtifactRecord> in_conversation(Connection& db, const std::string& conversation_id);
    // The changed record, or nullopt when the user has no such artifact.
    std::optional<ArtifactRecord> change_sharing(const std::string& user_id, const std::string& id,
                                                 const SharingChange& change);
    // Gives the artifact a new share token, so links made before stop working.
    std::optional<ArtifactRecord> rotate_share_token(const std::string& user_id,
                                                     const std::string& id);

  private:
    Database& database_;
};

}  // namespace veyrak::standin
