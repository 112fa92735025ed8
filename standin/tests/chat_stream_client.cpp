/*
 * Sends one chat request and records the answer's body both as whole text and as timed chunks,
 * then gives parsed views of it. stream_chat fills a ChatStream while the body arrives. events
 * splits the text at blank lines and parses each block. event_types and answer_text both run
 * events again, so they reflect the text as it stands when they are called.
 */
#include "chat_stream_client.hpp"

#include <httplib.h>

namespace veyrak::standin::testing {

// A last block with no closing blank line is still read. Blocks that read_event_block rejects,
// such as keep-alive comments, are dropped.
std::vector<AnswerEvent> ChatStream::events() const {
    std::vector<AnswerEvent> events;
    size_t start = 0;
    while (start < text.size()) {
        auto end = text.find("\n\n", start);
        if (end == std::string::npos) end = text.size();
        if (auto event = read_event_block(std::string_view(text).substr(start, end - start)))
            events.push_back(std::move(*event));
        start = end + 2;
    }
    return events;
}

std::vector<std::string> ChatStream::event_types() const {
    std::vector<std::string> types;
    for (const auto& event : events()) {
        if (types.empty() || types.back() != event.type) types.push_back(event.type);
    }
    return types;
}

std::string ChatStream::answer_text() const {
    std::string joined;
    for (const auto& event : events()) {
        // A text_delta without a delta adds nothing.
        if (event.type == "text_delta") joined += event.data.value("delta", "");
    }
    return joined;
}

ChatStream stream_chat(int port, const std::string& token, const nlohmann::json& body,
                       const std::function<bool(const std::string&)>& keep_reading) {
    httplib::Client client("127.0.0.1", port);
    client.set_read_timeout(20, 0);
    ChatStream stream;
    httplib::Request request;
    request.method = "POST";
    request.path = "/api/v1/chat";
    request.headers = {{"Authorization", "Bearer " + token}, {"Accept", "text/event-stream"}};
    request.body = body.dump();
    request.set_header("Content-Type", "application/json");
    // Records the status as soon as headers arrive, so a body cut short still reports 200.
    request.response_handler = [&](const httplib::Response& response) {
        stream.status = response.status;
        return true;
    };
    request.content_receiver = [&](const char* data, size_t size, uint64_t, uint64_t) {
        stream.chunks.push_back({std::chrono::steady_clock::now(), std::string(data, size)});
        stream.text.append(data, size);
        // Returning false makes httplib stop reading, which is how the client hangs up early.
        return !keep_reading || keep_reading(stream.text);
    };
    const auto result = client.send(request);
    // False after a hang-up or a broken connection. The status from the headers is kept, and it
    // stays 0 if none arrived.
    stream.ended = static_cast<bool>(result);
    if (result) stream.status = result->status;
    return stream;
}

}  // namespace veyrak::standin::testing
