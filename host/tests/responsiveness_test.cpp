// Heavy work stays off the main thread: a large file read and a clipboard image decode run on the
// workers while a main-thread tick keeps running, and answer bytes reach the hand-over to the page
// without being copied.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "core/bridge/bridge_runtime.hpp"
#include "core/services/file_service.hpp"
#include "core/services/image_service.hpp"
#include "support/test_loop.hpp"
#include "temp_tree.hpp"

namespace {

using namespace veyrak::host;
using veyrak::host::testing::TempTree;
using veyrak::host::testing::TestLoop;

constexpr WindowId kMain = 1;

// A loop that ticks on the main thread for as long as the test runs, with one worker.
class Responsiveness : public ::testing::Test {
  protected:
    Responsiveness() : workers(1, 16), runtime(commands_, workers, loop.queue) {
        tick = [this] {
            ++ticks;
            loop.queue->post(tick);
        };
        loop.queue->post(tick);
    }
    // Runs the call; answers its response once handed over on the main thread.
    WireResponse call(std::string command, Json args) {
        std::optional<WireResponse> answer;
        runtime.call(Call{std::move(command), "main", std::move(args), {}, kMain},
                     [&answer](WireResponse response) { answer = std::move(response); });
        EXPECT_TRUE(loop.run_until([&] { return answer.has_value(); }));
        // Moved out, so the bytes stay where the hand-over received them.
        return answer ? std::move(*answer) : WireResponse{0, "", {}};
    }

    // Holds the only worker until the main thread has ticked `count` more times, so the work
    // queued behind it can only be answered if the main thread stayed free meanwhile.
    void hold_worker_for_ticks(int count) {
        const int start = ticks.load();
        workers.post([this, start, count] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (ticks.load() < start + count && std::chrono::steady_clock::now() < deadline) {
                std::this_thread::yield();
            }
        });
    }

    TestLoop loop;
    std::atomic<int> ticks = 0;
    std::function<void()> tick;
    CommandRegistry commands_;
    WorkerPool workers;
    BridgeRuntime runtime;
};

TEST_F(Responsiveness, ALargeFileIsReadOffTheMainThreadWhileItTicks) {
    TempTree tree;
    const auto path = tree / "large.bin";
    constexpr off_t kSize = 64ll * 1024 * 1024;
    {
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, "first", 5, 0), 5);
        ASSERT_EQ(::pwrite(fd, "last", 4, kSize - 4), 4);
        ::close(fd);
    }
    const FileScope scope({tree.root()});
    SaveGrant grant;
    ResourceTable resources;
    register_file_commands(commands_, {scope, grant, resources});

    const int before = ticks.load();
    hold_worker_for_ticks(50);
    const auto answer = call("fs_read_file", {{"path", path.string()}});
    EXPECT_GE(ticks.load() - before, 50);
    ASSERT_EQ(answer.status, 200);
    ASSERT_EQ(answer.body.size(), static_cast<std::size_t>(kSize));
    EXPECT_EQ(std::string(answer.body.begin(), answer.body.begin() + 5), "first");
    EXPECT_EQ(std::string(answer.body.end() - 4, answer.body.end()), "last");
}

// The clipboard answers on the main thread, as the toolkit does; the decode must not run there.
class MainThreadClipboard final : public Clipboard {
  public:
    explicit MainThreadClipboard(Executor& main_thread) : main_thread_(main_thread) {}
    void read_encoded_image(EncodedAnswer answer) override {
        main_thread_.post([answer] { answer(std::optional<Bytes>(Bytes{3, 2, 9})); });
    }

  private:
    Executor& main_thread_;
};

// Takes as long as 30 main-thread ticks: it can only finish if the main thread runs meanwhile.
class SlowDecoder final : public ImageDecoder {
  public:
    explicit SlowDecoder(const std::atomic<int>& ticks) : ticks_(ticks) {}
    Result<std::shared_ptr<Image>> decode(std::span<const std::uint8_t> encoded,
                                          const ImageLimits&) const override {
        const int start = ticks_.load();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (ticks_.load() < start + 30) {
            if (std::chrono::steady_clock::now() > deadline)
                return refuse("the main thread stalled");
            std::this_thread::yield();
        }
        auto image = std::make_shared<Image>();
        image->width = encoded[0];
        image->height = encoded[1];
        image->rgba.assign(std::size_t{4} * encoded[0] * encoded[1], encoded[2]);
        return image;
    }

  private:
    const std::atomic<int>& ticks_;
};

TEST_F(Responsiveness, AClipboardImageIsDecodedOffTheMainThreadWhileItTicks) {
    const FileScope scope({});
    ResourceTable resources;
    MainThreadClipboard clipboard(*loop.queue);
    SlowDecoder decoder(ticks);
    register_image_commands(commands_, {decoder, clipboard, scope, resources, workers, {}});

    const auto answer = call("clipboard_read_image", Json::object());
    ASSERT_EQ(answer.status, 200) << std::string(answer.body.begin(), answer.body.end());
    const auto image = Json::parse(answer.body);
    EXPECT_EQ(image.at("width"), 3);
    const auto pixels = call("image_rgba", {{"rid", image.at("rid")}});
    EXPECT_EQ(pixels.body, Bytes(24, 9));
}

TEST_F(Responsiveness, AnswerBytesReachTheHandOverWithoutACopy) {
    std::promise<const std::uint8_t*> produced;
    commands_.add("fs_read_file", [&produced](const Call&) {
        Bytes bytes(1 << 20, 7);
        produced.set_value(bytes.data());
        return Outcome::bytes(std::move(bytes));
    });
    const auto answer = call("fs_read_file", Json::object());
    ASSERT_EQ(answer.body.size(), std::size_t{1} << 20);
    EXPECT_EQ(answer.body.data(), produced.get_future().get());
}

}  // namespace
