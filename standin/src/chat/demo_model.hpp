// The built-in demonstration model: deterministic Markdown answers that read like a real
// assistant's, cut into the pieces it streams.
#pragma once

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/knowledge_repository.hpp"

namespace veyrak::standin {

inline constexpr const char* kDemoModelId = "veyrak-demo";
inline constexpr const char* kDemoModelName = "Demo model";
inline constexpr const char* kDemoEndpointName = "Built-in demo endpoint";
// The tool that makes an artifact; its call carries title, kind and content as arguments.
inline constexpr const char* kArtifactTool = "artifact_create";
inline constexpr std::int64_t kDemoContextTokens = 8192;
// The pace of the answer: one piece (a word and the space after it) per interval.
inline constexpr std::chrono::milliseconds kDemoPieceInterval{30};

// A tool the demo model calls before it answers. A call that writes a file carries the file's name
// and content in its arguments, as a real file tool receives them; the stream gives the file its
// id.
struct DemoToolCall {
    std::string name;
    nlohmann::json arguments;
    nlohmann::json result;  // null for a call that writes a file
    std::string result_summary;
    std::chrono::milliseconds duration{0};
};

struct DemoAnswer {
    std::vector<std::string> reasoning;  // pieces; empty unless the prompt asks to think
    std::vector<DemoToolCall> tool_calls;
    nlohmann::json sources = nlohmann::json::array();  // source items, sent after the tool calls
    std::vector<std::string> text;  // pieces; joined they give the Markdown answer
};

// A file the user attached to the question; `text` is the beginning of a text file.
struct AttachedFile {
    std::string filename;
    std::optional<std::string> text;
};

// The search over the files of the conversation's project. It comes with the project, which the
// asking user may read, so no role grant stands in its way.
inline constexpr const char* kProjectSearchTool = "project_search";

// How many passages one knowledge search of the demo model asks for.
inline constexpr int kKnowledgeTopK = 4;

// The passages of the knowledge the asking user may read that best match a query, best first.
using PassageSearch = std::function<std::vector<KbHit>(const std::string& query)>;

// Whether a tool is offered to the model; an empty one offers every tool.
using ToolOffer = std::function<bool(const std::string& tool_name)>;

// The same prompt over the same knowledge always gives the same answer. A prompt that mentions
// code, a table or a list (steps) gets one; "think" or "reason" adds reasoning before the answer;
// a search of the knowledge ("search", "sources", "policy"), a file to download ("file", "csv",
// "export") and a page ("page") are tool calls, and the answer links to what they found and made:
// the knowledge search runs `search` with the topic, and the answer quotes the best passage (or
// says that nothing matched). In a conversation of a project `project_search` runs first, on every
// prompt, and is quoted the same way. A tool that is not offered is not called, and the answer does
// not mention what it would have made. Attached files are named first, and a text file is quoted
// from its beginning.
DemoAnswer demo_answer(const std::string& prompt, const std::vector<AttachedFile>& attached = {},
                       const ToolOffer& offered = {}, const PassageSearch& search = {},
                       const PassageSearch& project_search = {});

// Splits text into pieces of one word each, the white space after a word staying with it, so that
// joining the pieces gives the text back exactly.
std::vector<std::string> word_pieces(const std::string& text);

}  // namespace veyrak::standin
