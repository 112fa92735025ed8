/*
 * Builds one uniform ChatAsset list from a conversation's attachments, generated files and
 * artifacts, each with its kind, the source that opens it and a download path under its own route.
 * All three are read inside one immediate transaction behind the ownership check. Artifact
 * creation runs its check and insert in one transaction too. kind_info maps an artifact kind to an
 * extension and media type, and any unknown kind falls back to plain text.
 */
#include "chat/chat_assets.hpp"

#include "preview/file_formats.hpp"

#include <algorithm>
#include <cctype>
#include <map>
#include <string_view>

namespace veyrak::standin {

namespace {

struct KindInfo {
    const char* extension;
    const char* mime;
};

// Unknown kinds, including the empty one, are saved as plain text with a .txt extension.
KindInfo kind_info(const std::string& kind) {
    static const std::map<std::string, KindInfo, std::less<>> kinds = {
        {"html", {"html", "text/html; charset=utf-8"}},
        {"markdown", {"md", "text/markdown; charset=utf-8"}},
        {"svg", {"svg", "image/svg+xml"}},
        {"text", {"txt", "text/plain; charset=utf-8"}},
    };
    const auto found = kinds.find(kind);
    return found == kinds.end() ? KindInfo{"txt", "text/plain; charset=utf-8"} : found->second;
}

// Removes whitespace bytes at both ends; an all-blank text gives an empty string, since first then
// never comes before last.
std::string trimmed(const std::string& text) {
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), blank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return first < last ? std::string(first, last) : std::string();
}

ChatAsset attachment_asset(AttachmentRecord attachment) {
    ChatAsset asset;
    asset.id = attachment.id;
    asset.kind = "attachment";
    // The title is copied from the filename before the filename is moved out on the next line.
    asset.title = attachment.filename;
    asset.filename = std::move(attachment.filename);
    asset.mime = std::move(attachment.mime);
    asset.size_bytes = attachment.size_bytes;
    asset.created = attachment.created;
    asset.message_id = std::move(attachment.message_id);
    asset.view_source = "attachments";
    asset.download_path = "/attachments/" + attachment.id + "/download";
    asset.stored_name = std::move(attachment.stored_name);
    return asset;
}

ChatAsset file_asset(GeneratedFile file) {
    ChatAsset asset;
    asset.id = file.id;
    asset.kind = "file";
    asset.title = file.filename;
    // The media type is found from the file name alone and must be read before the name is moved
    // on the next line.
    asset.mime = file_type(file.filename, "").mime;
    asset.filename = std::move(file.filename);
    asset.size_bytes = static_cast<std::int64_t>(file.content.size());
    asset.created = file.created;
    asset.message_id = std::move(file.message_id);
    asset.view_source = "files";
    asset.download_path = "/files/" + file.id + "/download";
    asset.content = std::move(file.content);
    return asset;
}

ChatAsset artifact_asset(ArtifactRecord artifact) {
    ChatAsset asset;
    asset.id = artifact.id;
    asset.kind = "artifact";
    // Filename and media type derive from the title and kind, so they must be read before the
    // title is moved below.
    asset.filename = artifact_filename(artifact);
    asset.mime = artifact_mime(artifact.kind);
    asset.size_bytes = static_cast<std::int64_t>(artifact.content.size());
    asset.created = artifact.created;
    asset.message_id = std::move(artifact.message_id);
    asset.view_source = "artifacts";
    asset.download_path = "/artifacts/" + artifact.id + "/download";
    asset.title = std::move(artifact.title);
    asset.content = std::move(artifact.content);
    return asset;
}

}  // namespace

std::optional<std::vector<ChatAsset>> chat_assets(const ChatDataSources& sources,
                                                  const std::string& user_id,
                                                  const std::string& conversation_id) {
    return sources.conversations.database().immediate(
        [&](Connection& db) -> std::optional<std::vector<ChatAsset>> {
            // Returning nullopt rather than an empty list tells a missing or foreign conversation
            // apart from one with no assets.
            if (!sources.conversations.find(db, user_id, conversation_id)) return std::nullopt;
            std::vector<ChatAsset> assets;
            for (auto& attachment : sources.attachments.in_conversation(db, conversation_id))
                assets.push_back(attachment_asset(std::move(attachment)));
            for (auto& file : sources.conversations.generated_files(db, conversation_id))
                assets.push_back(file_asset(std::move(file)));
            for (auto& artifact : sources.artifacts.in_conversation(db, conversation_id))
                assets.push_back(artifact_asset(std::move(artifact)));
            return assets;
        });
}

std::optional<ArtifactRecord> create_artifact(ConversationsRepository& conversations,
                                              ArtifactsRepository& artifacts,
                                              const NewArtifact& artifact, Milliseconds now) {
    // The ownership check and the insert share one transaction, so the conversation cannot vanish
    // between them.
    return conversations.database().immediate([&](Connection& db) -> std::optional<ArtifactRecord> {
        if (!conversations.find(db, artifact.user_id, artifact.conversation_id))
            return std::nullopt;
        ArtifactRecord record;
        record.user_id = artifact.user_id;
        record.conversation_id = artifact.conversation_id;
        record.message_id = artifact.message_id;
        record.title = artifact.title;
        record.kind = artifact.kind;
        record.content = artifact.content;
        return artifacts.create(db, std::move(record), now);
    });
}

std::string artifact_filename(const ArtifactRecord& artifact) {
    std::string name;
    for (const char c : artifact.title)
        name += std::string_view("\\/:*?\"<>|").find(c) == std::string_view::npos ? c : '-';
    name = trimmed(name);
    if (name.empty()) name = "artifact";
    return name + "." + kind_info(artifact.kind).extension;
}

std::string artifact_mime(const std::string& kind) {
    return kind_info(kind).mime;
}

}  // namespace veyrak::standin
