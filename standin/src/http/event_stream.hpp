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

// Raised once when the server stops. A stream holds its worker until the producer returns, and the
// server's stop joins the workers, so every producer must give up as soon as this is raised.
class StopSignal {
  public:
    void raise() { raised_.store(true); }
    bool raised() const { return raised_.load(); }

  private:
    std::atomic<bool> raised_{false};
};

struct StreamOptions {
    const StopSignal* stop = nullptr;
    // A comment line is written after this long without a block, so proxies and clients that time
    // out idle connections keep the stream open during long pauses.
    std::chrono::milliseconds keep_alive{15'000};
};

// What a stream producer writes to.
class EventSink {
  public:
    EventSink(httplib::DataSink& sink, const StreamOptions& options)
        : sink_(sink), options_(options), last_write_(std::chrono::steady_clock::now()) {}

    // Writes one block ("event: x\ndata: {…}\n\n" or a ": comment\n\n"); false when the client is
    // gone or the server is stopping.
    bool send(std::string_view block);
    // Waits in short slices while checking that the client is still there and the server is not
    // stopping, writing keep-alive comments when idle long enough; false when the stream must end.
    bool wait(std::chrono::milliseconds duration);
    // Ends the stream without its closing chunk, as a broken connection would.
    void drop_connection() { dropped_ = true; }
    bool dropped() const { return dropped_; }

  private:
    bool stopping() const { return options_.stop && options_.stop->raised(); }

    httplib::DataSink& sink_;
    const StreamOptions& options_;
    std::chrono::steady_clock::time_point last_write_;
    bool dropped_ = false;
};

using StreamProducer = std::function<void(EventSink&)>;

// Answers with text/event-stream (exactly that type: the library compresses any other text type,
// which holds every event back until the end) and runs `producer` on the worker. A producer that
// throws ends the stream instead of the process.
void start_event_stream(httplib::Response& response, std::shared_ptr<void> slot,
                        const StreamOptions& options, StreamProducer producer);

}  // namespace veyrak::standin
