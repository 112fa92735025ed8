// Event streams: the exact content type, events flushed as written, and the cap on open streams.
#include "http/event_stream.hpp"

#include <gtest/gtest.h>

#include "test_server.hpp"

namespace veyrak::standin::testing {
namespace {

// Two slots are taken and a third try fails while both are held; resetting the first handle gives
// its slot back, so open() drops from 2 to 1 and a new take succeeds.
TEST(StreamSlots, AreCappedAndReturned) {
    StreamSlots slots(2);
    auto first = slots.try_take();
    auto second = slots.try_take();
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(slots.try_take());
    EXPECT_EQ(slots.open(), 2u);
    first.reset();
    EXPECT_EQ(slots.open(), 1u);
    EXPECT_TRUE(slots.try_take());
}

// The client offers gzip and br, yet no Content-Encoding may come back; the body callback gathers
// every chunk, so all three tick events must arrive whole and in order.
TEST(SlowStream, SendsEventsAsTextEventStream) {
    TestServer server;
    httplib::Client client("127.0.0.1", server.port());
    std::string received;
    std::string content_type;
    const auto answer = client.Get(
        "/api/v1/_test/slow-stream?events=3&interval_ms=10", {{"Accept-Encoding", "gzip, br"}},
        [&](const httplib::Response& response) {
            content_type = response.get_header_value("Content-Type");
            EXPECT_EQ(response.get_header_value("Content-Encoding"), "");
            return true;
        },
        [&](const char* data, size_t size) {
            received.append(data, size);
            return true;
        });
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(content_type, "text/event-stream");
    EXPECT_EQ(received,
              "event: tick\ndata: {\"index\":0}\n\n"
              "event: tick\ndata: {\"index\":1}\n\n"
              "event: tick\ndata: {\"index\":2}\n\n");
}

}  // namespace
}  // namespace veyrak::standin::testing
