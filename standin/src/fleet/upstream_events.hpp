// Reads an OpenAI-compatible streamed chat completion ("data: {chunk}" blocks, "data: [DONE]" at
// the end) as it arrives in pieces of any size, and says what each chunk means for the answer.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace veyrak::standin {

struct UpstreamPiece {
    enum class Kind { text, reasoning, usage, error, finished, done };
    Kind kind;
    std::string text;      // text and reasoning: the delta; error: the message
    nlohmann::json usage;  // usage: the chunk's usage object
};

class UpstreamEventReader {
  public:
    // Everything the bytes complete; an unfinished block waits for the next call.
    std::vector<UpstreamPiece> feed(std::string_view bytes);

  private:
    void read_block(std::string_view block, std::vector<UpstreamPiece>& pieces) const;

    std::string buffer_;
};

// The error message in an error answer's body ({"error": {"message": …}}, {"error": "…"},
// {"detail": "…"} or {"message": "…"}), or nothing.
std::string upstream_error_message(const std::string& body);

}  // namespace veyrak::standin
