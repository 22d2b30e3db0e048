/*
 * Tests the local video player against an HTTP server on its own thread, so a download ends at an
 * unpredictable moment and its result is reported from an engine frame. Tests set an address, call
 * Prepare or Play, and step frames through FramesUntil until an event has changed a counter or the
 * error list. Once a video plays, Run moves it by fixed amounts, which makes positions and end
 * counts predictable.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "tests/sdk/SdkFixture.h"

using namespace sdk::test;

namespace {

// A real HTTP server on 127.0.0.1 serving one video and a missing address.
class VideoServer {
public:
    VideoServer() {
        // One request per connection, so stopping never waits on an idle kept-alive client.
        _server.set_keep_alive_max_count(1);
        _server.Get("/promo.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(200000, 'v'), "video/mp4");
        });
        _server.Get("/other.mp4", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(1000, 'o'), "video/mp4");
        });
        // Binding happens before the thread starts, so the port is known to Url without any
        // synchronisation.
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
        // Stopping before the loop runs would leave it running; wait until it does.
        for (int i = 0; i < 1000 && !_server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VideoServer() {
        // The listening loop has to end before the join, or the join would block; the join in turn
        // keeps the thread from using the server while it is destroyed.
        _server.stop();
        _thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(_port) + path;
    }

private:
    httplib::Server _server;
    int _port = -1;
    std::thread _thread;
};

class VideoPlayerTest : public SdkFixture {
protected:
    VideoServer server;
    // A 2 s video at 30 frames per second, 8 by 4 pixels. Declared after the server, the player is
    // destroyed before it.
    std::shared_ptr<sdk::LocalVideoPlayer> player =
        host.CreateLocalVideoPlayer(sdk::LocalVideoSettings{2.0, 30.0, 8, 4});
    int prepared = 0;
    int finished = 0;
    std::vector<std::string> errors;

    void SetUp() override {
        player->onPrepared.Subscribe([this] { ++prepared; });
        player->onFinished.Subscribe([this] { ++finished; });
        player->onError.Subscribe([this](const std::string& e) { errors.push_back(e); });
    }
    // Steps frames until `done` holds; the server answers on its own thread.
    template <class Done>
    bool FramesUntil(Done done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > giveUp) return false;
            // Zero-length steps deliver the download's result without moving playback, so a video
            // that has just started is still at its beginning when this returns.
            engine.Step(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
};

TEST_F(VideoPlayerTest, PreparesByDownloadingTheVideoThenReportsFromAFrame) {
    player->SetUrl(server.Url("/promo.mp4"));
    player->Prepare();
    EXPECT_TRUE(player->IsPreparing());
    ASSERT_TRUE(FramesUntil([&] { return prepared > 0; }));
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->downloadedBytes(), 200000u);
    EXPECT_EQ(player->length(), 2.0);
    const sdk::VideoFrame& frame = player->CurrentFrame();
    EXPECT_EQ(frame.width, 8);
    EXPECT_EQ(frame.height, 4);
    EXPECT_EQ(frame.rgba.size(), 8u * 4u * 4u);
    EXPECT_TRUE(errors.empty());
    player->Prepare();
    EXPECT_EQ(player->downloads(), 1) << "a prepared video is not fetched again";
}

TEST_F(VideoPlayerTest, PlayBeforePreparedPlaysOnceReadyAndFinishesOnRealTime) {
    player->SetUrl(server.Url("/promo.mp4"));
    player->Play();
    ASSERT_TRUE(FramesUntil([&] { return player->IsPlaying(); }));
    // Game time stands still from here, yet the position must reach 1.0 s, which is picture 30 at
    // 30 per second.
    engine.time().SetTimeScale(0.0f);
    Run(1.0);
    EXPECT_NEAR(player->time(), 1.0, 1e-6);
    EXPECT_EQ(player->CurrentFrame().index, 30);
    Run(1.0);
    // The two runs add up to the exact length of 2.0 s; one more frame keeps the check off that
    // boundary.
    Frame();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(finished, 1);
}

TEST_F(VideoPlayerTest, LoopingVideoReportsEveryEndAndGoesOn) {
    player->SetUrl(server.Url("/promo.mp4"));
    player->SetLooping(true);
    player->Play();
    ASSERT_TRUE(FramesUntil([&] { return player->IsPlaying(); }));
    // The 2 s video ends at 2 s and 4 s, so 4.5 s gives two reports and stops inside the third
    // pass.
    Run(4.5);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(player->IsPlaying());
}

TEST_F(VideoPlayerTest, MissingOrUnreachableVideoReportsAnError) {
    const std::string addresses[] = {server.Url("/missing.mp4"), "http://127.0.0.1:1/promo.mp4",
                                     "file:///etc/passwd", ""};
    for (const std::string& address : addresses) {
        // Without clearing, the previous address's error would satisfy the wait below at once.
        errors.clear();
        player->SetUrl(address);
        player->Prepare();
        ASSERT_TRUE(FramesUntil([&] { return !errors.empty(); })) << address;
        EXPECT_FALSE(player->IsPrepared()) << address;
    }
    EXPECT_EQ(prepared, 0);
}

TEST_F(VideoPlayerTest, NewAddressDropsThePreparedVideo) {
    player->SetUrl(server.Url("/promo.mp4"));
    player->Prepare();
    ASSERT_TRUE(FramesUntil([&] { return prepared == 1; }));
    // The pixels are copied, because a reference into the player could show the second video by
    // the time they are compared.
    const auto firstPicture = player->CurrentFrame().rgba;
    player->SetUrl(server.Url("/other.mp4"));
    EXPECT_FALSE(player->IsPrepared());
    player->Prepare();
    ASSERT_TRUE(FramesUntil([&] { return prepared == 2; }));
    EXPECT_EQ(player->downloadedBytes(), 1000u);
    EXPECT_NE(player->CurrentFrame().rgba, firstPicture) << "the placeholder follows the video";
}

TEST_F(VideoPlayerTest, PlayerReleasedDuringItsDownloadIsNeverCalledBack) {
    player->SetUrl(server.Url("/promo.mp4"));
    player->Prepare();
    // The download may still be running when the fixture gives up its pointer. The subscribed
    // lambdas count into the fixture, so a late report would show in the final check.
    player.reset();
    Run(0.5);
    // A second player completing its own download shows that the abandoned one did not block later
    // work.
    auto next = host.CreateLocalVideoPlayer();
    next->SetUrl(server.Url("/other.mp4"));
    bool ready = false;
    next->onPrepared.Subscribe([&] { ready = true; });
    next->Prepare();
    EXPECT_TRUE(FramesUntil([&] { return ready; }));
    EXPECT_EQ(prepared, 0);
}

}  // namespace
