/*
 * Builds one account's export. The day window from the query is checked first, then the user is
 * looked up. Conversations begun in the window are gathered with their messages, next to the
 * account's JSON, and the attachments the directory lists for the window are read from storage.
 * Everything is held in memory, zipped and sent as one download.
 */
#include "routes/user_export.hpp"

#include "chat/chat_data_archive.hpp"
#include "http/json_io.hpp"
#include "routes/conversation_json.hpp"
#include "routes/download_reply.hpp"
#include "routes/query_params.hpp"
#include "routes/user_json.hpp"

namespace veyrak::standin {

void export_account(Exchange& exchange, Services& services, UserDirectory& directory) {
    const auto& request = exchange.request;
    FieldReader problems(nlohmann::json::object());
    // Window problems are answered before the user lookup, so bad dates give the field error even
    // for an unknown id.
    const auto [from, to] = read_day_window(request, problems);
    if (!problems.ok()) return problems.reply(exchange.response);
    const auto user = services.users.find_by_id(exchange.path_part(1));
    if (!user) return reply_detail(exchange.response, 404, "User not found");

    auto conversations = nlohmann::json::array();
    for (const auto& conversation : services.conversations.list(user->id)) {
        // The window is half-open: created at or after from and before to.
        if (conversation.created < from || conversation.created >= to) continue;
        conversations.push_back(conversation_detail_json(
            conversation, services.conversations.messages(conversation.id)));
    }
    std::vector<ArchiveEntry> entries{{"account.json", user_json(*user, services.settings).dump(2)},
                                      {"conversations.json", conversations.dump(2)}};

    const auto files = directory.attachments_between(user->id, from, to);
    std::vector<std::string> filenames;
    for (const auto& file : files) filenames.push_back(file.filename);
    // The unique names come back in the same order as the files, so index pairs each file with its
    // entry name, and two uploads with the same filename do not collide inside the archive.
    const auto names = unique_entry_names(filenames);
    for (size_t index = 0; index < files.size(); ++index) {
        auto bytes = services.attachment_files.read(files[index].stored_name,
                                                    static_cast<size_t>(files[index].size_bytes));
        // One unreadable stored file fails the whole export, so no partial archive is ever sent.
        if (!bytes) throw std::runtime_error("a stored attachment could not be read");
        entries.push_back({"files/" + names[index], std::move(*bytes)});
    }
    reply_download(exchange.response, "veyrak-user-export.zip", write_zip(entries),
                   "application/zip");
}

}  // namespace veyrak::standin
