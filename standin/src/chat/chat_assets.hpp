// A conversation's chat data: the files its messages carried, the files its tools wrote and the
// artifacts they made, read together in one transaction with the check that the conversation is the
// caller's; and the making of an artifact, which must belong to a conversation of the same user.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "store/artifacts_repository.hpp"
#include "store/attachments_repository.hpp"
#include "store/conversations_repository.hpp"

namespace veyrak::standin {

struct ChatAsset {
    std::string id;
    std::string kind;  // "attachment", "file" or "artifact"
    std::string title;
    std::string filename;
    std::string mime;
    std::int64_t size_bytes = 0;
    Milliseconds created = 0;
    std::optional<std::string> message_id;
    std::string view_source;    // the document source that opens it
    std::string download_path;  // under the API prefix
    std::string content;        // the bytes, except for an attachment's
    std::string stored_name;    // an attachment's bytes in the attachment files
};

struct ChatDataSources {
    ConversationsRepository& conversations;
    AttachmentsRepository& attachments;
    ArtifactsRepository& artifacts;
};

// Attachments, then generated files, then artifacts, oldest first within each kind; nullopt when
// the user has no such conversation.
std::optional<std::vector<ChatAsset>> chat_assets(const ChatDataSources& sources,
                                                  const std::string& user_id,
                                                  const std::string& conversation_id);

struct NewArtifact {
    std::string user_id;
    std::string conversation_id;
    std::optional<std::string> message_id;
    std::string title;
    std::string kind;
    std::string content;
};

// Nullopt when the conversation is not the user's (it may have been deleted mid-answer).
std::optional<ArtifactRecord> create_artifact(ConversationsRepository& conversations,
                                              ArtifactsRepository& artifacts,
                                              const NewArtifact& artifact, Milliseconds now);

// The name an artifact is saved under: its title without the characters file systems refuse,
// "artifact" when nothing is left, and the kind's extension.
std::string artifact_filename(const ArtifactRecord& artifact);
// The media type of an artifact's content, with its character set where it is text.
std::string artifact_mime(const std::string& kind);

}  // namespace veyrak::standin
