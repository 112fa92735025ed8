// A handler that throws: the answer is a bare 500 whose headers and body carry nothing of the
// exception, and the server goes on serving.
#include "http/http_server.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "http/event_stream.hpp"
#include "http/json_io.hpp"
#include "http/router.hpp"

namespace veyrak::standin::testing {
namespace {

constexpr const char* kSecretText = "table secret_v2 is missing";

class FailingHandlers : public ::testing::Test {
  protected:
    void SetUp() override {
        router.get("/throws", Access::none,
                   [](Exchange&) { throw std::runtime_error(kSecretText); });
        router.post("/throws-something-else", Access::none, [](Exchange&) { throw 42; });
        router.get("/throws-after-starting-a-stream", Access::none, [this](Exchange& exchange) {
            start_event_stream(exchange.response, slots.try_take(), StreamOptions{},
                               [](EventSink& sink) { sink.send(kSecretText); });
            throw std::logic_error(kSecretText);
        });
        router.get("/answers", Access::none, [](Exchange& exchange) {
            reply_json(exchange.response, 200, {{"status", "ok"}});
        });
        port = http.bind("127.0.0.1", 0);
        ASSERT_GT(port, 0);
        serving = std::thread([this] { http.serve(); });
        while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    void TearDown() override {
        http.stop();
        serving.join();
    }

    HttpServer http;
    Router router{http, kBodyLimit,
                  [](Exchange& exchange, Access, const RouteHandler& next) { next(exchange); }};
    StreamSlots slots{4};
    int port = 0;
    std::thread serving;
};

TEST_F(FailingHandlers, AnswerABare500AndTheServerKeepsServing) {
    httplib::Client client("127.0.0.1", port);
    const std::pair<std::string, std::string> table[] = {
        {"GET", "/api/v1/throws"},
        {"POST", "/api/v1/throws-something-else"},
        {"GET", "/api/v1/throws-after-starting-a-stream"},
    };
    for (const auto& [method, path] : table) {
        httplib::Request request;
        request.method = method;
        request.path = path;
        if (method == "POST") request.body = "{}";
        const auto answer = client.send(request);
        ASSERT_TRUE(answer) << path;
        EXPECT_EQ(answer->status, 500) << path;
        EXPECT_EQ(answer->body, "{}") << path;
        EXPECT_EQ(answer->get_header_value("Content-Type"), "application/json") << path;
        for (const auto& [name, value] : answer->headers) {
            EXPECT_EQ(value.find("secret"), std::string::npos) << path << " " << name;
            EXPECT_NE(value, "42") << path << " " << name;
        }
        EXPECT_EQ(slots.open(), 0u) << path;
        const auto after = client.Get("/api/v1/answers");
        ASSERT_TRUE(after) << path;
        EXPECT_EQ(after->status, 200) << path;
    }
}

}  // namespace
}  // namespace veyrak::standin::testing
