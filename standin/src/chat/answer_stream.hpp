// Writes one chat answer as an event stream, from the demo model or from a test script, and keeps
// whatever reached the client in the stored answer, also when the stream is cut.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>

#include "chat/chat_scripts.hpp"
#include "chat/conversation_turns.hpp"
#include "chat/demo_model.hpp"
#include "chat/demo_personal.hpp"
#include "http/event_stream.hpp"
#include "store/attachment_files.hpp"
#include "store/timestamps.hpp"

namespace veyrak::standin {

struct AnswerRun {
    ConversationsRepository& conversations;
    Clock clock;
    TurnStart turn;
    bool choose_skill = false;  // the request asked the server to pick the skill ("auto")
    // Stores what an "artifact_create" call made, from the call's arguments, and gives its result.
    std::function<nlohmann::json(const nlohmann::json& arguments)> create_artifact;
    const AttachmentFiles* files = nullptr;  // where the demo model reads attached text files
    std::int64_t max_output_tokens = 0;      // the installation's cap on an answer; 0: none
    DemoPersonal personal;                   // from the asking user's customization record
    ToolOffer offered_tools;                 // what the asking user's role grants; empty: all
    PassageSearch search_knowledge;          // over the bases the asking user may read
    PassageSearch search_project;            // over the conversation's project; empty: none
    // Tells the audit trail what the answer did (a kind, a summary and details); empty: nothing.
    std::function<void(const std::string& kind, const std::string& summary,
                       const nlohmann::json& details)>
        record;
};

void stream_demo_answer(EventSink& sink, AnswerRun& run);
void stream_scripted_answer(EventSink& sink, AnswerRun& run, const ChatScript& script);

}  // namespace veyrak::standin
