// The window is half-open in milliseconds: the end day is included whole by stopping at the start
// of the day after it.
#include "routes/user_export.hpp"

#include <limits>

#include "chat/chat_data_archive.hpp"
#include "http/json_io.hpp"
#include "routes/conversation_json.hpp"
#include "routes/download_reply.hpp"
#include "routes/user_json.hpp"

namespace veyrak::standin {

namespace {

constexpr Milliseconds kDay = 86'400'000;

// The first instant of a YYYY-MM-DD day in UTC.
std::optional<Milliseconds> day_start(const std::string& day) {
    if (day.size() != 10) return std::nullopt;
    return parse_timestamp(day + "T00:00Z");
}

}  // namespace

void export_account(Exchange& exchange, Services& services, UserDirectory& directory) {
    const auto& request = exchange.request;
    FieldReader problems(nlohmann::json::object());
    Milliseconds from = std::numeric_limits<Milliseconds>::min();
    Milliseconds to = std::numeric_limits<Milliseconds>::max();
    if (const auto text = request.get_param_value("from"); !text.empty()) {
        if (const auto start = day_start(text))
            from = *start;
        else
            problems.problem("from", "Input should be a date as YYYY-MM-DD",
                             "date_from_datetime_parsing");
    }
    if (const auto text = request.get_param_value("to"); !text.empty()) {
        if (const auto start = day_start(text))
            to = *start + kDay;
        else
            problems.problem("to", "Input should be a date as YYYY-MM-DD",
                             "date_from_datetime_parsing");
    }
    if (!problems.ok()) return problems.reply(exchange.response);
    const auto user = services.users.find_by_id(exchange.path_part(1));
    if (!user) return reply_detail(exchange.response, 404, "User not found");

    auto conversations = nlohmann::json::array();
    for (const auto& conversation : services.conversations.list(user->id)) {
        if (conversation.created < from || conversation.created >= to) continue;
        conversations.push_back(conversation_detail_json(
            conversation, services.conversations.messages(conversation.id)));
    }
    std::vector<ArchiveEntry> entries{{"account.json", user_json(*user, services.settings).dump(2)},
                                      {"conversations.json", conversations.dump(2)}};

    const auto files = directory.attachments_between(user->id, from, to);
    std::vector<std::string> filenames;
    for (const auto& file : files) filenames.push_back(file.filename);
    const auto names = unique_entry_names(filenames);
    for (size_t index = 0; index < files.size(); ++index) {
        auto bytes = services.attachment_files.read(files[index].stored_name,
                                                    static_cast<size_t>(files[index].size_bytes));
        if (!bytes) throw std::runtime_error("a stored attachment could not be read");
        entries.push_back({"files/" + names[index], std::move(*bytes)});
    }
    reply_download(exchange.response, "veyrak-user-export.zip", write_zip(entries),
                   "application/zip");
}

}  // namespace veyrak::standin
