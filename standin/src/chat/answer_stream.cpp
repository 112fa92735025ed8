// The demo model's answer and a scripted one, written through the answer writer.
#include "chat/answer_stream.hpp"

#include <cmath>

#include "chat/answer_events.hpp"
#include "chat/answer_writer.hpp"
#include "chat/conversation_turns.hpp"
#include "chat/demo_model.hpp"
#include "crypto/secrets.hpp"

namespace veyrak::standin {

namespace {

// Chooses the code skill when the prompt contains the exact lowercase substring "code" anywhere,
// so "decode this" picks it and "Code review" does not; every other prompt gets the general
// assistant.
nlohmann::json chosen_skill(const std::string& prompt) {
    const bool about_code = prompt.find("code") != std::string::npos;
    return {{"skill_id", about_code ? "code-helper" : "general"},
            {"name", about_code ? "Code helper" : "General assistant"}};
}

std::int64_t since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

// Each piece is preceded by one kDemoPieceInterval pause, so the first piece also waits. The first
// failed pause or emit ends the loop with false, and an empty list emits nothing and succeeds.
bool stream_pieces(AnswerWriter& writer, const char* type, const std::vector<std::string>& pieces) {
    for (const auto& piece : pieces) {
        if (!writer.pause(kDemoPieceInterval) || !writer.emit(type, {{"delta", piece}}))
            return false;
    }
    return true;
}

// The cap counts tokens as the stand-in estimates them everywhere else, so a capped answer is
// never reported larger than the cap; the cut keeps whole characters.
void cap_answer(std::vector<std::string>& pieces, std::int64_t max_tokens) {
    if (max_tokens <= 0) return;
    std::string text;
    for (const auto& piece : pieces) text += piece;
    // Over the cap, the text keeps four characters per allowed token, which text_tokens rounds
    // back to exactly the cap. With a cap of 2, "hello world" (11 characters, 3 tokens) becomes
    // "hello wo" (8 characters, 2 tokens) and is split into pieces again.
    if (text_tokens(text) <= max_tokens) return;
    pieces = word_pieces(first_tokens(text, max_tokens));
}

// The demo model reads the beginning of each text file it was given.
constexpr size_t kAttachedTextBytes = 4096;

std::vector<AttachedFile> attached_files(const AnswerRun& run) {
    std::vector<AttachedFile> attached;
    for (const auto& record : run.turn.attachments) {
        AttachedFile file{record.filename, std::nullopt};
        const bool text = record.mime.starts_with("text/") || record.mime == "application/json";
        if (text && run.files) file.text = run.files->read(record.stored_name, kAttachedTextBytes);
        attached.push_back(std::move(file));
    }
    return attached;
}

// A file tool's result names the file it wrote; the download route finds it by that id.
nlohmann::json tool_result(const DemoToolCall& call, const AnswerRun& run) {
    // A canned result from the demo answer wins. Otherwise the artifact tool goes through
    // create_artifact when the run sets one, and any other call gets a result with a fresh id, the
    // given filename or "file.txt", and its content's byte size.
    if (!call.result.is_null()) return call.result;
    if (call.name == kArtifactTool && run.create_artifact)
        return run.create_artifact(call.arguments);
    const auto& content = call.arguments.value("content", std::string());
    return {{"files",
             {{{"id", random_id()},
               {"filename", call.arguments.value("filename", std::string("file.txt"))},
               {"size", content.size()}}}}};
}

// A call without a canned result wrote an artifact or a file.
void record_tool(const AnswerRun& run, const DemoToolCall& call, const nlohmann::json& result) {
    // Without a recorder nothing is logged, not even the call itself.
    if (!run.record) return;
    const auto& conversation_id = run.turn.conversation.id;
    run.record("tool_call", "Called the tool " + call.name,
               {{"tool", call.name}, {"conversation_id", conversation_id}});
    // Canned results and results carrying an "error" key log only the call. An artifact logs one
    // creation, and a file result logs one per entry of its "files" array.
    if (!call.result.is_null() || result.contains("error")) return;
    if (call.name == kArtifactTool) {
        run.record("file_create", "Created the artifact " + result.value("title", std::string()),
                   {{"artifact_id", result.value("id", std::string())},
                    {"conversation_id", conversation_id}});
        return;
    }
    for (const auto& file : result.value("files", nlohmann::json::array())) {
        run.record(
            "file_create", "Created the file " + file.value("filename", std::string()),
            {{"file_id", file.value("id", std::string())}, {"conversation_id", conversation_id}});
    }
}

// A fresh "call_" id ties each start event to its end event. The result is made after the pause,
// and the call is logged once its end event reached the client. Sources follow all calls, once,
// and only when there are some.
bool run_tools(AnswerWriter& writer, const DemoAnswer& answer, const AnswerRun& run) {
    for (const auto& call : answer.tool_calls) {
        const auto id = "call_" + random_id();
        if (!writer.emit(
                "tool_call_start",
                {{"tool_call_id", id}, {"name", call.name}, {"arguments", call.arguments}}) ||
            !writer.pause(call.duration)) {
            return false;
        }
        const auto result = tool_result(call, run);
        if (!writer.emit("tool_call_end", {{"tool_call_id", id},
                                           {"status", "done"},
                                           {"duration_ms", call.duration.count()},
                                           {"result_summary", call.result_summary},
                                           {"result", result}})) {
            return false;
        }
        record_tool(run, call, result);
    }
    return answer.sources.empty() || writer.emit("sources", {{"items", answer.sources}});
}

}  // namespace

// Events go out as skill, start, reasoning, tool calls, sources, text, usage and end. Any failed
// emit returns at once, and the writer's destructor still stores whatever reached the client.
void stream_demo_answer(EventSink& sink, AnswerRun& run) {
    AnswerWriter writer(sink, run);
    const auto started = std::chrono::steady_clock::now();
    // The prompt is the history's last message, which begin_turn leaves as the user message being
    // answered; the history must not be empty.
    const auto& prompt = run.turn.history.back().content;
    if (run.choose_skill && !writer.emit("skill_selected", chosen_skill(prompt))) return;
    if (!writer.emit("message_start", {{"message_id", writer.answer().id},
                                       {"model", kDemoModelId},
                                       {"endpoint_name", kDemoEndpointName}})) {
        return;
    }
    auto answer = demo_answer(prompt, attached_files(run), run.offered_tools, run.search_knowledge,
                              run.search_project);
    personalize(answer, prompt, run.personal);
    // Only the text is capped; reasoning and tool events are sent in full.
    cap_answer(answer.text, run.max_output_tokens);
    if (!answer.reasoning.empty()) {
        const auto reasoning_started = std::chrono::steady_clock::now();
        if (!stream_pieces(writer, "reasoning_delta", answer.reasoning)) return;
        writer.answer().reasoning_ms = since(reasoning_started);
    }
    if (!run_tools(writer, answer, run)) return;
    const auto first_text = std::chrono::steady_clock::now();
    // Time to first token is taken before the text loop. It adds one piece interval, the pause
    // stream_pieces makes before the first text piece.
    const std::int64_t time_to_first = since(started) + kDemoPieceInterval.count();
    if (!stream_pieces(writer, "text_delta", answer.text)) return;
    // Completion tokens come from the stored answer's content after the text was folded in, plus
    // the per-message overhead.
    const auto completion = estimate_tokens(std::nullopt, {writer.answer()});
    // Taking at least 1 ms keeps the rate from dividing by zero, and the rate is rounded to one
    // decimal: 50 tokens over 2500 ms gives 20.0 per second.
    const double seconds = std::max<double>(since(first_text), 1) / 1000.0;
    if (!writer.emit("usage", {{"prompt_tokens", estimate_tokens(std::nullopt, run.turn.history)},
                               {"completion_tokens", completion},
                               {"tokens_per_s", std::round(completion / seconds * 10) / 10},
                               {"ttft_ms", time_to_first},
                               {"endpoint_name", kDemoEndpointName}})) {
        return;
    }
    if (run.record) {
        run.record("model_call", std::string("The model ") + kDemoModelId + " answered",
                   {{"model", kDemoModelId},
                    {"conversation_id", run.turn.conversation.id},
                    {"completion_tokens", completion}});
    }
    writer.emit("message_end", nlohmann::json::object());
}

void stream_scripted_answer(EventSink& sink, AnswerRun& run, const ChatScript& script) {
    AnswerWriter writer(sink, run);
    const auto& id = writer.answer().id;
    for (const auto& step : script) {
        // A disconnect step drops the connection and ends the script, so later steps never run.
        if (step.disconnect) return sink.drop_connection();
        if (step.pause.count() > 0 && !writer.pause(step.pause)) return;
        if (step.raw.empty()) continue;
        auto raw = step.raw;
        for (auto at = raw.find("{{message_id}}"); at != std::string::npos;
             at = raw.find("{{message_id}}", at + id.size())) {
            raw.replace(at, 14, id);
        }
        if (!writer.emit_raw(raw)) return;
    }
}

}  // namespace veyrak::standin
