// Answers are assembled from a few fixed paragraphs around the topic the prompt names, so that
// tests can tell them apart and the client has every kind of block to render.
#include "chat/demo_model.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "chat/conversation_turns.hpp"
#include "http/html_page.hpp"

namespace veyrak::standin {

namespace {

// Lower-cases ASCII letters only, byte by byte; the cast to unsigned char keeps bytes above 0x7F a
// valid argument for std::tolower.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char byte) { return static_cast<char>(std::tolower(byte)); });
    return text;
}

// A plain substring test against the lowered prompt, so a word also matches inside a longer one:
// "page" matches "homepage" and "reason" matches "reasonable". The words passed must already be
// lower-case.
bool mentions(const std::string& lowered, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return lowered.find(word) != std::string::npos; });
}

// The topic is the prompt's one-line excerpt of at most 60 characters with trailing punctuation
// stripped, so "What is RAG?" gives "What is RAG". A prompt that is empty or only punctuation
// falls back to "your request".
std::string topic_of(const std::string& prompt) {
    auto topic = excerpt(prompt, 60);
    while (!topic.empty() && std::string_view(".?!:;,").find(topic.back()) != std::string::npos) {
        topic.pop_back();
    }
    return topic.empty() ? std::string("your request") : topic;
}

// Fixed paragraphs are appended when the prompt names their subject. Each ends with a blank line
// so the next paragraph starts a new Markdown block.
constexpr const char* kCode =
    "Here is a small, self-contained example:\n\n"
    "```python\n"
    "def summarize(values):\n"
    "    \"\"\"Return the count, mean and largest value.\"\"\"\n"
    "    count = len(values)\n"
    "    mean = sum(values) / count if count else 0.0\n"
    "    return count, mean, max(values, default=None)\n"
    "\n"
    "print(summarize([3, 5, 8]))\n"
    "```\n\n"
    "It handles an empty list without dividing by zero.\n\n";

constexpr const char* kTable =
    "| Option | Strength | Trade-off |\n"
    "|---|---|---|\n"
    "| Local model | Data stays on site | Needs a GPU server |\n"
    "| Hosted model | No hardware to run | Data leaves the network |\n"
    "| Hybrid | Best of both | Two systems to operate |\n\n";

constexpr const char* kSteps =
    "1. **Gather** the documents the answer should rely on.\n"
    "2. **Ask** a focused question and name the output you expect.\n"
    "3. **Check** the sources cited before you share the result.\n\n";

constexpr const char* kPoints =
    "- **Scope**: say what is in and out before going into detail.\n"
    "- **Evidence**: prefer the organisation's own documents to general knowledge.\n"
    "- **Next step**: end with one concrete action.\n\n";

// File names are the user's text inside Markdown: characters that would start formatting are
// escaped.
std::string markdown_literal(const std::string& text) {
    // Each character of the set gets a backslash before it, so "my_file*.txt" becomes
    // "my\_file\*.txt" and renders literally instead of as emphasis.
    std::string escaped;
    for (const char c : text) {
        if (std::string_view("\\`*_[]<>#|~").find(c) != std::string_view::npos) escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// A link to a file the answer names, which the client resolves by name to the file itself:
// every byte outside the unreserved set is percent-encoded, so blanks, brackets and parentheses in
// a name cannot end the link early.
std::string file_link(const std::string& filename) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string destination;
    for (const char c : filename) {
        const auto byte = static_cast<unsigned char>(c);
        // Letters, digits and -._~ pass through. Any other byte becomes % and two upper-case hex
        // digits, high nibble then low, so "a b(1).txt" gives "a%20b%281%29.txt".
        if (std::isalnum(byte) || std::string_view("-._~").find(c) != std::string_view::npos) {
            destination += c;
        } else {
            destination += '%';
            destination += kHex[byte >> 4];
            destination += kHex[byte & 0x0F];
        }
    }
    // The label is the escaped name and the destination the encoded one, so the link text shows
    // the name as the user typed it.
    std::string link = "[";
    link.append(markdown_literal(filename)).append("](").append(destination).append(")");
    return link;
}

std::string about_attachments(const std::vector<AttachedFile>& attached) {
    // Without attachments nothing is added, and the answer opens directly with its topic
    // paragraph.
    if (attached.empty()) return {};
    // One file gets a bare "You attached ", while several get the count first, as in "You attached
    // 3 files: ".
    std::string text = attached.size() == 1
                           ? "You attached "
                           : "You attached " + std::to_string(attached.size()) + " files: ";
    for (size_t index = 0; index < attached.size(); ++index) {
        // For three files the separators before the second and third names are ", " and " and ",
        // which gives "A, B and C". Two files give "A and B".
        if (index > 0) text += index + 1 == attached.size() ? " and " : ", ";
        text += file_link(attached[index].filename);
    }
    text += ".\n\n";
    // Only files whose text is known are quoted. A file without text is named in the list above
    // but gets no paragraph. The 200-character excerpt is escaped like the name.
    for (const auto& file : attached) {
        if (!file.text) continue;
        const auto beginning = excerpt(*file.text, 200);
        text += "**" + markdown_literal(file.filename) + "** " +
                (beginning.empty() ? std::string("is empty.")
                                   : "begins with:\n\n> " + markdown_literal(beginning)) +
                "\n\n";
    }
    return text;
}

constexpr const char* kSummaryFile = "options-summary.csv";

DemoToolCall passage_search_call(const char* tool, const std::string& topic,
                                 const std::vector<KbHit>& hits) {
    // Distinct document ids are counted through the set: three hits from two documents give "3
    // fragments from 2 documents", and no hits give "0 fragments from 0 documents".
    std::set<std::string> documents;
    for (const auto& hit : hits) documents.insert(hit.document_id);
    const auto summary =
        std::to_string(hits.size()) + (hits.size() == 1 ? " fragment" : " fragments") + " from " +
        std::to_string(documents.size()) + (documents.size() == 1 ? " document" : " documents");
    // The fields follow DemoToolCall order: the name, the arguments with the query and
    // kKnowledgeTopK, the result with the hit count, the summary, and a fixed duration so the same
    // prompt replays identically.
    return {tool,
            {{"query", topic}, {"top_k", kKnowledgeTopK}},
            {{"hits", hits.size()}},
            summary,
            std::chrono::milliseconds(420)};
}

// Appends one source item per hit, in the order of the hits. A hit without a page stores JSON null
// for "page".
void add_sources(nlohmann::json& sources, const std::vector<KbHit>& hits) {
    for (const auto& hit : hits) {
        sources.push_back({{"document_id", hit.document_id},
                           {"filename", hit.filename},
                           {"path", hit.path},
                           {"page", hit.page ? nlohmann::json(*hit.page) : nlohmann::json()},
                           {"score", hit.score}});
    }
}

// The answer quotes the best passage and links to its document by name, as a model citing its
// source would.
std::string about_passages(const std::vector<KbHit>& hits, const char* none_found) {
    // Only the first hit is quoted, which is the best one because the search returns best first.
    // An empty result gives the caller's "nothing matches" sentence instead.
    if (hits.empty()) return std::string(none_found) + "\n\n";
    const auto& best = hits.front();
    std::string text = "The closest passage is in " + file_link(best.filename);
    if (best.page) text += ", page " + std::to_string(*best.page);
    return text + ":\n\n> " + markdown_literal(excerpt(best.text, 200)) + "\n\n";
}

// The result is null, as DemoToolCall requires for a call that writes a file. The CSV rows repeat
// the rows of kTable, so the download holds the same comparison.
DemoToolCall summary_file() {
    return {"file_create",
            {{"filename", kSummaryFile},
             {"content",
              "option,strength,trade-off\n"
              "Local model,Data stays on site,Needs a GPU server\n"
              "Hosted model,No hardware to run,Data leaves the network\n"
              "Hybrid,Best of both,Two systems to operate\n"}},
            nullptr,
            "1 file written",
            std::chrono::milliseconds(180)};
}

// The topic is the user's text inside HTML, so it is escaped.
DemoToolCall overview_page(const std::string& topic) {
    // Only the topic is escaped; the rest of the page, its style and its small script are fixed
    // text.
    return {kArtifactTool,
            {{"title", "Overview page"},
             {"kind", "html"},
             {"content",
              "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\">"
              "<title>Overview page</title><style>body{font-family:system-ui,sans-serif;"
              "max-width:40rem;margin:2rem auto;padding:0 1rem;line-height:1.5}</style></head>"
              "<body><h1>Overview</h1><p>A one-page summary of <strong>" +
                  escape_html(topic) +
                  "</strong>.</p><ul><li>Scope</li><li>Evidence</li><li>Next step</li></ul>"
                  "<p id=\"note\"></p><script>document.getElementById('note').textContent="
                  "'Made by the demo model.';</script></body></html>"}},
            nullptr,
            "1 page created",
            std::chrono::milliseconds(240)};
}

}  // namespace

// Each piece ends after the last blank of a run of white space, so "Hi  there\n" gives "Hi  " and
// "there\n". Leading white space forms its own piece, so " a" gives " " and "a". Empty text gives
// no pieces.
std::vector<std::string> word_pieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::string piece;
    for (size_t index = 0; index < text.size(); ++index) {
        piece += text[index];
        const bool blank = std::isspace(static_cast<unsigned char>(text[index])) != 0;
        const bool next_blank = index + 1 < text.size() &&
                                std::isspace(static_cast<unsigned char>(text[index + 1])) != 0;
        if (blank && !next_blank) {
            pieces.push_back(std::move(piece));
            piece.clear();
        }
    }
    // The last word has no blank after it to close it, so it is added here.
    if (!piece.empty()) pieces.push_back(std::move(piece));
    return pieces;
}

DemoAnswer demo_answer(const std::string& prompt, const std::vector<AttachedFile>& attached,
                       const ToolOffer& offered, const PassageSearch& search,
                       const PassageSearch& project_search) {
    // An empty ToolOffer allows every tool.
    const auto may_call = [&offered](const char* tool) { return !offered || offered(tool); };
    const auto lowered = lower(prompt);
    const auto topic = topic_of(prompt);
    std::string text = about_attachments(attached) + "Here is a short answer about **" + topic +
                       "**. The demo model writes the same text for the same question, so you "
                       "can try the interface without a real model.\n\n";
    if (mentions(lowered, {"code", "function", "script", "program"})) text += kCode;
    if (mentions(lowered, {"table", "compare", "comparison"})) text += kTable;
    // Exactly one of the steps list and the points list is appended, while the code and the table
    // are optional and can both appear.
    text += mentions(lowered, {"list", "steps", "how do", "how to"}) ? kSteps : kPoints;

    DemoAnswer answer;
    // The project search is not checked against the offer. It runs on every prompt whenever the
    // caller supplies it, so its call is always first in tool_calls.
    if (project_search) {
        const auto hits = project_search(topic);
        answer.tool_calls.push_back(passage_search_call(kProjectSearchTool, topic, hits));
        add_sources(answer.sources, hits);
        text += about_passages(hits, "Nothing in this project's files matches this question.");
    }
    // Without a `search` function the knowledge search still appears as a call with zero hits, and
    // the answer says that nothing matched.
    if (mentions(lowered, {"search", "source", "policy", "policies"}) && may_call("kb_search")) {
        const auto hits = search ? search(topic) : std::vector<KbHit>();
        answer.tool_calls.push_back(passage_search_call("kb_search", topic, hits));
        add_sources(answer.sources, hits);
        text += about_passages(
            hits, "Nothing in the knowledge bases you can read matches this question.");
    }
    // The link target is the bare file name, which the client resolves to the file this tool call
    // creates.
    if (mentions(lowered, {"file", "csv", "export"}) && may_call("file_create")) {
        answer.tool_calls.push_back(summary_file());
        text += "I saved the comparison as [" + std::string(kSummaryFile) + "](" + kSummaryFile +
                ") for you to download.\n\n";
    }
    if (mentions(lowered, {"page"}) && may_call(kArtifactTool)) {
        // Tool calls are recorded in the same order as their paragraphs in the text: project,
        // knowledge, file, page.
        answer.tool_calls.push_back(overview_page(topic));
        text += "The overview page is ready: open it below, download it or share its link.\n\n";
    }
    text += "Ask a follow-up question to go deeper into any of these points.";

    // The reasoning is cut into pieces like the answer and stays empty unless the prompt contains
    // "think" or "reason".
    if (mentions(lowered, {"think", "reason"})) {
        answer.reasoning = word_pieces("The question is about " + topic +
                                       ". A short structured answer with one example fits best.");
    }
    // Splitting comes last, and since word_pieces loses no character, the joined pieces equal the
    // full text.
    answer.text = word_pieces(text);
    return answer;
}

}  // namespace veyrak::standin
