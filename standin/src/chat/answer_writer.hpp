// Writes a turn's events to the client and folds each one into the stored answer only after it was
// written, so the stored message holds exactly what the client received; the answer is kept when
// the writer goes, also when the stream was cut.
#pragma once

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "chat/answer_stream.hpp"
#include "http/event_stream.hpp"

namespace veyrak::standin {

class AnswerWriter {
  public:
    AnswerWriter(EventSink& sink, AnswerRun& run) : sink_(sink), run_(run) {}
    ~AnswerWriter();
    AnswerWriter(const AnswerWriter&) = delete;
    AnswerWriter& operator=(const AnswerWriter&) = delete;

    // False when the client is gone or the server is stopping.
    bool emit(std::string_view type, const nlohmann::json& data);
    // A block may hold several events when a script joins them; each one counts.
    bool emit_raw(const std::string& block);
    bool pause(std::chrono::milliseconds duration) { return sink_.wait(duration); }
    MessageRecord& answer() { return run_.turn.answer; }
    AnswerRun& run() { return run_; }

  private:
    EventSink& sink_;
    AnswerRun& run_;
};

}  // namespace veyrak::standin
