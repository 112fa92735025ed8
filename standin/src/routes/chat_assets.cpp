// A conversation's chat data: the list the chat-data sheet shows and everything in it as one ZIP.
// Another user's conversation answers 404, as a missing one does.
#include "chat/chat_assets.hpp"

#include "chat/chat_data_archive.hpp"
#include "http/json_io.hpp"
#include "routes/access_gate.hpp"
#include "routes/download_reply.hpp"
#include "routes/routes.hpp"

#include <stdexcept>

namespace veyrak::standin {

namespace {

constexpr const char* kNotFound = "Conversation not found";

// Serializes one asset for the list: message_id turns into JSON null when absent, view repeats the
// asset id next to its source, and download_url is the asset's path prefixed with kApiPrefix.
nlohmann::json asset_json(const ChatAsset& asset) {
    return {{"id", asset.id},
            {"kind", asset.kind},
            {"title", asset.title},
            {"filename", asset.filename},
            {"mime", asset.mime},
            {"size_bytes", asset.size_bytes},
            {"created_at", format_timestamp(asset.created)},
            {"message_id", asset.message_id ? nlohmann::json(*asset.message_id) : nullptr},
            {"view", {{"source", asset.view_source}, {"id", asset.id}}},
            {"download_url", std::string(kApiPrefix) + asset.download_path}};
}

// Looks up the assets of the conversation named in the path, scoped to the caller's user id. On an
// empty result it has already written the 404, so callers only return.
std::optional<std::vector<ChatAsset>> assets_of(Exchange& exchange, Services& services) {
    auto assets = chat_assets({services.conversations, services.attachments, services.artifacts},
                              exchange.caller->user.id, exchange.path_part(1));
    if (!assets) reply_detail(exchange.response, 404, kNotFound);
    return assets;
}

void list_assets(Exchange& exchange, Services& services) {
    const auto assets = assets_of(exchange, services);
    if (!assets) return;
    auto items = nlohmann::json::array();
    for (const auto& asset : *assets) items.push_back(asset_json(asset));
    reply_json(exchange.response, 200, {{"items", items}});
}

// Builds the whole ZIP in memory, one entry per asset in list order. names is indexed in step with
// assets, so unique_entry_names must give back one name per filename in the same order.
void archive(Exchange& exchange, Services& services) {
    auto assets = assets_of(exchange, services);
    if (!assets) return;
    std::vector<std::string> filenames;
    for (const auto& asset : *assets) filenames.push_back(asset.filename);
    const auto names = unique_entry_names(filenames);
    std::vector<ArchiveEntry> entries;
    for (size_t index = 0; index < assets->size(); ++index) {
        auto& asset = (*assets)[index];
        // Assets with a stored name are read from attachment storage, sized by size_bytes; any
        // other asset goes into the archive with whatever its content already holds.
        if (!asset.stored_name.empty()) {
            auto bytes = services.attachment_files.read(asset.stored_name,
                                                        static_cast<size_t>(asset.size_bytes));
            // A failed read aborts the whole download with an exception instead of leaving that
            // entry out.
            if (!bytes) throw std::runtime_error("a stored attachment could not be read");
            asset.content = std::move(*bytes);
        }
        // content is moved out here, so the asset's bytes are gone after this loop.
        entries.push_back({names[index], std::move(asset.content)});
    }
    reply_download(exchange.response, "chat-data.zip", write_zip(entries), "application/zip");
}

}  // namespace

void register_chat_asset_routes(Router& router, Services& services) {
    router.get("/chats/([^/]+)/assets", Access::member,
               [&services](Exchange& exchange) { list_assets(exchange, services); });
    router.get("/chats/([^/]+)/assets/archive", Access::member,
               [&services](Exchange& exchange) { archive(exchange, services); });
}

}  // namespace veyrak::standin
