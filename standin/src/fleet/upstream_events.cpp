// Servers differ in the field they stream reasoning in ("reasoning_content" or "reasoning") and in
// whether blocks end with "\n\n" or "\r\n\r\n"; both forms are read.
#include "fleet/upstream_events.hpp"

#include <tuple>

namespace veyrak::standin {

namespace {

// Where the block ends and how long its separator is, or npos.
std::pair<size_t, size_t> block_end(const std::string& buffer) {
    // Whichever separator comes first wins. When neither is found, end is npos and the separator
    // length goes unused.
    const auto plain = buffer.find("\n\n");
    const auto carriage = buffer.find("\r\n\r\n");
    if (carriage != std::string::npos && (plain == std::string::npos || carriage < plain))
        return {carriage, 4};
    return {plain, 2};
}

std::string text_of(const nlohmann::json& object, const char* key) {
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

std::string message_of(const nlohmann::json& error) {
    if (error.is_string()) return error.get<std::string>();
    if (error.is_object()) return text_of(error, "message");
    return "";
}

}  // namespace

std::vector<UpstreamPiece> UpstreamEventReader::feed(std::string_view bytes) {
    // A block split across calls waits in buffer_ until its separator arrives, so pieces come only
    // from complete blocks.
    buffer_.append(bytes);
    std::vector<UpstreamPiece> pieces;
    for (auto [end, separator] = block_end(buffer_); end != std::string::npos;
         std::tie(end, separator) = block_end(buffer_)) {
        read_block(std::string_view(buffer_).substr(0, end), pieces);
        // Erasing the block with its separator before the next search means each block is read
        // exactly once.
        buffer_.erase(0, end + separator);
    }
    return pieces;
}

void UpstreamEventReader::read_block(std::string_view block,
                                     std::vector<UpstreamPiece>& pieces) const {
    // Lines split on '\n' with a trailing '\r' removed. Only "data:" lines count, with one
    // optional space after the colon, and several data lines join with '\n'.
    std::string data;
    while (!block.empty()) {
        const auto line_end = block.find('\n');
        auto line = block.substr(0, line_end);
        block =
            line_end == std::string_view::npos ? std::string_view() : block.substr(line_end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.starts_with("data:")) continue;
        line.remove_prefix(5);
        if (line.starts_with(' ')) line.remove_prefix(1);
        if (!data.empty()) data += '\n';
        data.append(line);
    }
    // Blocks with no data, such as comment or keep-alive lines, give no piece.
    if (data.empty()) return;
    // The stream's end marker becomes a done piece.
    if (data == "[DONE]") return pieces.push_back({UpstreamPiece::Kind::done, "", nullptr});
    const auto chunk = nlohmann::json::parse(data, nullptr, false);
    // Data that is not a JSON object is skipped without a piece.
    if (!chunk.is_object()) return;
    // An error chunk gives only an error piece, and its choices and usage are not read. An error
    // without a message gets a fixed text.
    if (const auto error = chunk.find("error"); error != chunk.end() && !error->is_null()) {
        auto message = message_of(*error);
        if (message.empty()) message = "The model endpoint reported an error.";
        return pieces.push_back({UpstreamPiece::Kind::error, message, nullptr});
    }
    const auto choices = chunk.find("choices");
    if (choices != chunk.end() && choices->is_array() && !choices->empty() &&
        (*choices)[0].is_object()) {
        const auto& choice = (*choices)[0];
        if (const auto delta = choice.find("delta"); delta != choice.end() && delta->is_object()) {
            // Only the first non-empty reasoning field is taken, so a server sending both names
            // does not double the text.
            for (const char* key : {"reasoning_content", "reasoning"}) {
                if (auto text = text_of(*delta, key); !text.empty()) {
                    pieces.push_back({UpstreamPiece::Kind::reasoning, std::move(text), nullptr});
                    break;
                }
            }
            if (auto text = text_of(*delta, "content"); !text.empty())
                pieces.push_back({UpstreamPiece::Kind::text, std::move(text), nullptr});
        }
        // One chunk can give reasoning, text, finished and usage pieces, in that order; only the
        // first choice is read.
        if (const auto finish = choice.find("finish_reason");
            finish != choice.end() && finish->is_string()) {
            pieces.push_back({UpstreamPiece::Kind::finished, finish->get<std::string>(), nullptr});
        }
    }
    if (const auto usage = chunk.find("usage"); usage != chunk.end() && usage->is_object())
        pieces.push_back({UpstreamPiece::Kind::usage, "", *usage});
}

std::string upstream_error_message(const std::string& body) {
    // Returns the first non-empty of error, detail and message, each either a string or an object
    // with a string message. A body that is not a JSON object gives "".
    const auto parsed = nlohmann::json::parse(body, nullptr, false);
    if (!parsed.is_object()) return "";
    for (const char* key : {"error", "detail", "message"}) {
        if (const auto found = parsed.find(key); found != parsed.end()) {
            if (auto message = message_of(*found); !message.empty()) return message;
        }
    }
    return "";
}

}  // namespace veyrak::standin
