// The producer runs inside the library's content provider, which is called again until the sink is
// done, so it does all its writing in one call and then marks the sink done.
#include "http/event_stream.hpp"

#include <iostream>
#include <thread>

namespace veyrak::standin {

namespace {

// A client that goes away is noticed at the next write or readiness check; 50 ms keeps that prompt.
constexpr std::chrono::milliseconds kWaitSlice{50};

}  // namespace

std::shared_ptr<void> StreamSlots::try_take() {
    auto open = open_.load();
    do {
        if (open >= capacity_) return nullptr;
    } while (!open_.compare_exchange_weak(open, open + 1));
    return std::shared_ptr<void>(static_cast<void*>(this), [this](void*) { open_.fetch_sub(1); });
}

bool EventSink::send(std::string_view block) {
    if (stopping() || !sink_.write(block.data(), block.size())) return false;
    last_write_ = std::chrono::steady_clock::now();
    return true;
}

bool EventSink::wait(std::chrono::milliseconds duration) {
    const auto deadline = std::chrono::steady_clock::now() + duration;
    while (!stopping() && sink_.is_writable()) {
        const auto now = std::chrono::steady_clock::now();
        if (now - last_write_ >= options_.keep_alive && !send(": keep-alive\n\n")) return false;
        const auto left = deadline - now;
        if (left <= std::chrono::milliseconds::zero()) return true;
        const auto until_keep_alive = last_write_ + options_.keep_alive - now;
        std::this_thread::sleep_for(
            std::min({std::chrono::steady_clock::duration(left), until_keep_alive,
                      std::chrono::steady_clock::duration(kWaitSlice)}));
    }
    return false;
}

void start_event_stream(httplib::Response& response, std::shared_ptr<void> slot,
                        const StreamOptions& options, StreamProducer producer) {
    response.set_header("Cache-Control", "no-cache");
    response.set_chunked_content_provider(
        "text/event-stream",
        [producer = std::move(producer), &options](size_t, httplib::DataSink& sink) {
            try {
                EventSink events(sink, options);
                producer(events);
                // Returning false makes the library close the connection mid-body.
                if (events.dropped()) return false;
            } catch (const std::exception& error) {
                std::cerr << "standin: stream failed: " << error.what() << '\n';
            }
            sink.done();
            return true;
        },
        [slot = std::move(slot)](bool) {});
}

}  // namespace veyrak::standin
