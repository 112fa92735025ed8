// Server-sent event streams: a cap on how many are open, and a writer that notices a gone client
// quickly.
#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace veyrak::standin {

// Streams hold a worker each for their whole life; capping them below the pool size keeps workers
// free for every other request.
class StreamSlots {
  public:
    explicit StreamSlots(size_t capacity) : capacity_(capacity) {}

    // A held slot, released when the last copy goes; empty when all slots are taken.
    std::shared_ptr<void> try_take();
    size_t open() const { return open_.load(); }

  private:
    size_t capacity_;
    std::atomic<size_t> open_{0};
};

// What a stream producer writes to.
class EventSink {
  public:
    explicit EventSink(httplib::DataSink& sink) : sink_(sink) {}

    // Writes one block ("event: x\ndata: {…}\n\n" or a ": comment\n\n"); false when the client is
    // gone.
    bool send(std::string_view block);
    // Waits in short slices while checking that the client is still there; false when it left.
    bool wait(std::chrono::milliseconds duration);

  private:
    httplib::DataSink& sink_;
};

using StreamProducer = std::function<void(EventSink&)>;

// Answers with text/event-stream (exactly that type: the library compresses any other text type,
// which holds every event back until the end) and runs `producer` on the worker. A producer that
// throws ends the stream instead of the process.
void start_event_stream(httplib::Response& response, std::shared_ptr<void> slot,
                        StreamProducer producer);

}  // namespace veyrak::standin
