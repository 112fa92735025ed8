/*
 * AnswerWriter sends each event through the sink and folds it into the turn's stored answer only
 * after the send succeeded. Its destructor saves the answer, so every early return still keeps
 * what was sent.
 */
#include "chat/answer_writer.hpp"

#include "chat/answer_events.hpp"

namespace veyrak::standin {

AnswerWriter::~AnswerWriter() {
    keep_answer(run_.conversations, run_.turn.answer, run_.clock());
}

bool AnswerWriter::emit(std::string_view type, const nlohmann::json& data) {
    if (!sink_.send(event_block(type, data))) return false;
    apply_event(run_.turn.answer, {std::string(type), data});
    return true;
}

bool AnswerWriter::emit_raw(const std::string& block) {
    if (!sink_.send(block)) return false;
    size_t start = 0;
    // Segments are split on blank lines, and unreadable ones are skipped.
    while (start < block.size()) {
        auto end = block.find("\n\n", start);
        if (end == std::string::npos) end = block.size();
        if (auto event = read_event_block(std::string_view(block).substr(start, end - start)))
            apply_event(run_.turn.answer, *event);
        start = end + 2;
    }
    return true;
}

}  // namespace veyrak::standin
