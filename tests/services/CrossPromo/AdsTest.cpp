/*
 * Runs the cross-promotion box in a real engine frame loop, with the ad requests, reports and
 * video download answered by a local HTTP server. The fixture wires the request manager, the video
 * player and the box together, and the tests step frames by hand. The box's calls go out through
 * the request manager, the server records them before replying, and the answers come back to the
 * box on a later frame. Tests then compare the recorded queries, the log, the player and the box's
 * position. Whatever shapes the start-up request or its answer has to be set before the frames
 * that follow Build.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/LocalSdks.h"
#include "sdk/video/LocalVideoPlayer.h"
#include "services/Analytics/RequestManager.h"
#include "services/CrossPromo/Ads.h"
#include "services/CrossPromo/UtilsAds.h"
#include "tests/services/Analytics/ApiTestSupport.h"
#include "tests/support/Frames.h"
#include "tests/support/LocalHttpServer.h"

using namespace Velquin::GameUtils;
using engine::test::LocalHttpServer;
using engine::test::ReceivedRequest;

namespace {

// A power of two, so adding up frame times gives exact sums: 8 frames are 1 s and 40 frames are 5
// s. The timing bounds below rely on that.
constexpr float kDt = 0.125f;

// Runs the video player stand-in from the frame loop, as the platform would.
struct VideoDriver : engine::Component {
    std::shared_ptr<engine::HttpClient> http;
    std::shared_ptr<sdk::LocalVideoPlayer> player;

protected:
    void Update() override {
        http->Poll();
        // Playback advances on unscaled time, so a game time scale of zero does not stop the
        // video.
        player->Update(engine()->time().unscaledDeltaTime());
    }
};

// Ad is the one answer that yields an ad. The others fail at different stages: the HTTP status,
// the JSON syntax, an empty data field, and an ad object that parses but has no video.
enum class ApiAnswer { Ad, ServerError, Malformed, NullData, NoVideo };

// A scene with the request manager and the cross-promotion box, against a local games API.
struct CrossPromoTest : ::testing::Test {
    // URL_PROD is static and outlives the fixture, so its value is copied here, before SetUp runs,
    // and put back in TearDown.
    std::string prodBefore = RequestManager::URL_PROD;
    // Members are destroyed in reverse order, so the engine below goes away while the server and
    // the overlay still exist.
    LocalHttpServer server;
    std::unique_ptr<test::ApiOverlay> overlay;
    engine::Engine engine;
    // Read when a request arrives, so a test picks the answer by setting this before the request
    // is sent.
    ApiAnswer answer = ApiAnswer::Ad;
    std::string gameKey = "vq-game";
    std::string adLink = "https://play.example/store/dino-rush";
    // While true, a video request waits at the server's gate until OpenGate. Set it before the
    // download starts.
    bool holdVideo = false;
    // Build fills in this pointer and those below. Tests that load an empty scene and build again
    // must not use the values from the previous round.
    RequestManager* requests = nullptr;
    Ads* box = nullptr;
    UtilsAds* utils = nullptr;
    engine::Button* button = nullptr;
    engine::Text* name = nullptr;
    VideoView* view = nullptr;
    std::shared_ptr<sdk::LocalVideoPlayer> player;
    std::vector<std::string> opened;

    void SetUp() override {
        sdk::LocalSdks::Install(engine);
        Route("/v6/ads/request", [this](httplib::Response& res) { Reply(res); });
        Route("/v6/ads/display", [](httplib::Response& res) { res.set_content("{}", "application/json"); });
        Route("/v6/ads/click", [](httplib::Response& res) { res.set_content("{}", "application/json"); });
        // Registered directly instead of through Route, so video downloads are not recorded among
        // the API calls. Their number is read from the player instead.
        server.Routes().Get("/videos/dino-rush.mp4", [this](const httplib::Request&, httplib::Response& res) {
            if (holdVideo) server.WaitAtGate();
            res.set_content(std::string(4096, 'v'), "video/mp4");
        });
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // server.
        ASSERT_TRUE(server.Start());
        // The base stops at "/v" and the version number follows it in the request path, which is
        // how calls reach the routes under "/v6/".
        UseApi(server.Url("/v"));
    }
    void TearDown() override { RequestManager::URL_PROD = prodBefore; }

    void UseApi(const std::string& base) {
        // The second address is loopback port 1, not the test server, so a call sent there by
        // mistake would be missing from the recorded requests.
        overlay = std::make_unique<test::ApiOverlay>(base, "http://127.0.0.1:1/v");
        overlay->Apply(engine);
    }

    void Route(const std::string& path, std::function<void(httplib::Response&)> reply) {
        server.Routes().Get(path, [this, reply](const httplib::Request& req, httplib::Response& res) {
            // Recorded before the reply is written, so once a client has its answer, the request
            // is already in the list.
            server.Record(req);
            reply(res);
        });
    }

    void Reply(httplib::Response& res) {
        // The link is pasted in without JSON escaping, so adLink must not hold quotes or
        // backslashes. The three ids differ (12, 34, 56) so that swapped parameters show up, and
        // the space in the game key makes percent-encoding necessary.
        const std::string ad =
            R"({"game_key":"other game","game_id":12,"video_id":34,"device_id":56,"link":")" + adLink +
            R"(","video":")" + server.Url("/videos/dino-rush.mp4") + R"(","name":"Dino Rush"})";
        switch (answer) {
            case ApiAnswer::Ad:
                res.set_content(R"({"data":)" + ad + "}", "application/json");
                break;
            case ApiAnswer::ServerError:
                res.status = 503;
                break;
            case ApiAnswer::Malformed:
                // The JSON is cut off after a key, so parsing it fails although the status is a
                // success.
                res.set_content(R"({"data":{"game_id":)", "application/json");
                break;
            case ApiAnswer::NullData:
                res.set_content(R"({"data":null})", "application/json");
                break;
            case ApiAnswer::NoVideo:
                res.set_content(R"({"data":{"game_key":"g","game_id":1,"name":"x"}})", "application/json");
                break;
        }
    }

    // Builds the scene; the box's step before the first frame sends its request on the first frame.
    void Build() {
        engine::GameObject* services = engine.CreateGameObject("services");
        requests = services->AddComponent<RequestManager>();
        RequestSources sources;
        // Reads the member when asked instead of copying it now, so a test can change the key. The
        // other sources return the fixed values that ExpectStandardQuery looks for.
        sources.gameKey = [this] { return gameKey; };
        sources.gameVersion = [] { return std::string("1.4.2"); };
        sources.abSample = [] { return std::string("1_control"); };
        sources.deviceKey = [] { return std::string("device-1"); };
        sources.advertisingId = [] { return std::string("adid-9"); };
        // Request logging has to be on: several tests count or order requests by their "[GET]" log
        // lines.
        sources.requestLogs = [] { return true; };
        requests->SetSources(sources);

        auto http = std::make_shared<engine::HttpClient>();
        // The player shares its HTTP client with VideoDriver, which polls it once per frame.
        player = std::make_shared<sdk::LocalVideoPlayer>(http);
        VideoDriver* driver = services->AddComponent<VideoDriver>();
        driver->http = http;
        driver->player = player;

        engine::GameObject* boxObject = engine.CreateGameObject("crossPromo");
        // Starts away from the origin, so the off-screen x at creation and the zero position after
        // showing both have to come from the box's own moves.
        boxObject->transform()->SetLocalPosition(engine::Vector3(3.0f, 4.0f, 0.0f));
        utils = boxObject->AddComponent<UtilsAds>();
        utils->SetRequestManager(requests);
        box = boxObject->AddComponent<Ads>();
        box->utilsAds = utils;
        box->videoPlayer = player;
        // The button and the view sit on a child object, so a test can deactivate the button while
        // the box's own object stays active.
        engine::GameObject* buttonObject = engine.CreateGameObject("button", boxObject);
        button = buttonObject->AddComponent<engine::Button>();
        box->button = button;
        name = boxObject->AddComponent<engine::Text>();
        box->nameGame = name;
        view = buttonObject->AddComponent<VideoView>();
        box->view = view;
        // Notes the link and reports success, so no browser is started.
        box->SetBrowserOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    // One frame, after every answer on its way has arrived, so that the frame delivers it.
    void Step() {
        test::SettleRequests(*requests);
        engine.Step(kDt);
    }
    void RunFor(double seconds) {
        for (int i = engine::test::FramesFor(seconds, kDt); i > 0; --i) Step();
    }
    // Steps frames until the condition holds; the video downloads on real time, so the guard is too.
    bool StepUntil(const std::function<bool()>& condition) {
        // The condition is tested before a frame is run, so one that already holds costs no frame.
        // The number of frames otherwise depends on how fast the download is, so tests should not
        // derive exact game times from it.
        return test::WaitFor([&] {
            if (condition()) return true;
            Step();
            return false;
        });
    }
    std::vector<ReceivedRequest> Received(const std::string& path) const {
        // Keeps the order of recording, so index 0 is the start-up request and index 1 the one
        // after it.
        std::vector<ReceivedRequest> out;
        for (const ReceivedRequest& r : server.Received())
            if (r.path == path) out.push_back(r);
        return out;
    }
    static void ExpectStandardQuery(const ReceivedRequest& r) {
        EXPECT_EQ(r.Param("game_key"), "vq-game");
        EXPECT_EQ(r.Param("game_version"), "1.4.2");
        EXPECT_EQ(r.Param("game_ab_testing"), "1_control");
        EXPECT_EQ(r.Param("device_platform"), "2");
        EXPECT_EQ(r.Param("device_key"), "device-1");
        EXPECT_EQ(r.Param("device_advertising_id"), "adid-9");
    }
    static void ExpectAdQuery(const ReceivedRequest& r) {
        // These values mirror the ad written by Reply: its video_id of 34, for example, has to
        // come back as ads_video_id.
        EXPECT_EQ(r.Param("ads_game_key"), "other game") << "sent percent-encoded, read back whole";
        EXPECT_EQ(r.Param("ads_game_id"), "12");
        EXPECT_EQ(r.Param("ads_device_id"), "56");
        EXPECT_EQ(r.Param("ads_video_id"), "34");
    }
    float BoxX() const { return box->transform()->localPosition().x; }
};

}  // namespace

TEST_F(CrossPromoTest, StartUpSendsOneStandardRequestAndPreparesTheReturnedVideo) {
    Build();
    EXPECT_EQ(BoxX(), Ads::kOffScreenX) << "moved off screen at creation";
    ASSERT_TRUE(StepUntil([&] { return player->IsPrepared(); }));
    // Twelve seconds span two of the 5 s retry waits, so a box that kept asking after a success
    // would be caught by the count below.
    RunFor(12.0);

    const auto asked = Received("/v6/ads/request");
    ASSERT_EQ(asked.size(), 1u);
    ExpectStandardQuery(asked[0]);
    for (const char* adParam : {"ads_game_key", "ads_game_id", "ads_device_id", "ads_video_id"})
        EXPECT_FALSE(asked[0].params.count(adParam)) << adParam << " while the box has no ad";
    ASSERT_TRUE(box->ad());
    EXPECT_EQ(box->ad()->game_id, 12);
    EXPECT_EQ(box->ad()->name, "Dino Rush");
    EXPECT_EQ(name->text, "Dino Rush");
    EXPECT_EQ(player->url(), server.Url("/videos/dino-rush.mp4"));
    EXPECT_EQ(player->downloads(), 1);
    EXPECT_FALSE(player->IsPlaying()) << "nothing asked the box to show";
    EXPECT_EQ(BoxX(), Ads::kOffScreenX);
    EXPECT_TRUE(Received("/v6/ads/display").empty());
}

TEST_F(CrossPromoTest, WithoutAGameKeyNoRequestGoesOutAndTheBoxStaysEmpty) {
    gameKey = "";
    // Capturing starts before Build, so a request logged at any point of the box's life would be
    // seen.
    engine::LogCapture log;
    Build();
    RunFor(12.0);
    EXPECT_TRUE(server.Received().empty());
    EXPECT_FALSE(log.Contains("[GameUtils - Request][GET]"));
    EXPECT_FALSE(box->ad());
    EXPECT_FALSE(box->needRequesting()) << "the callback never comes, so no retry either";
}

TEST_F(CrossPromoTest, NoAdIsRetriedEveryFiveSecondsOfGameTime) {
    test::RefusingPort refusing;
    struct Case {
        const char* name;
        ApiAnswer answer;
        bool unreachable;
    };
    const Case cases[] = {
        {"server error", ApiAnswer::ServerError, false},   {"unreachable", ApiAnswer::Ad, true},
        {"malformed answer", ApiAnswer::Malformed, false}, {"null data", ApiAnswer::NullData, false},
        {"ad without video", ApiAnswer::NoVideo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The empty scene and one frame clear out the previous round, so an old box's retries do
        // not mix with the new one's.
        engine.LoadScene([](engine::Engine&) {});
        engine.Step(kDt);
        answer = c.answer;
        // The address must change before Build, because the new box sends its request on the first
        // frame. In the unreachable case the chosen answer is not used, since nothing gets as far
        // as the server.
        UseApi(c.unreachable ? "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/v"
                             : server.Url("/v"));
        engine::LogCapture log;
        // Counts sent requests from the log, because the server cannot record those of the
        // unreachable case. The capture is created anew for each case, so the count starts at
        // zero.
        const auto sent = [&] {
            int n = 0;
            for (const engine::LogEntry& e : log.entries())
                n += e.message.find("[GET]") != std::string::npos &&
                     e.message.find("/v6/ads/request?") != std::string::npos;
            return n;
        };
        Build();
        std::vector<double> sentAt;
        const double start = engine.time().time();
        // Four requests fit in 20 s. The first is noted at 0.125 s, and with gaps of 5 to 5.25 s
        // the fourth comes by 15.875 s, while a fifth could not come before 20.125 s.
        while (engine.time().time() < start + 20.0) {
            Step();
            if (sent() > static_cast<int>(sentAt.size())) sentAt.push_back(engine.time().time());
        }
        ASSERT_EQ(sentAt.size(), 4u) << "at start, then 5 s after each failure came back";
        for (size_t i = 1; i < sentAt.size(); ++i) {
            const double gap = sentAt[i] - sentAt[i - 1];
            EXPECT_GE(gap, 5.0);
            // The upper bound is 5.25 s: the wait itself plus two frames of 0.125 s.
            EXPECT_LE(gap, 5.0 + 2 * kDt) << "one frame for the failure to come back";
        }
        EXPECT_FALSE(box->ad());

        engine.time().SetTimeScale(0.0f);
        // These 100 frames make 12.5 s of unscaled time, enough for further retries if the wait
        // ignored the time scale.
        for (int i = 0; i < 100; ++i) Step();
        EXPECT_EQ(sent(), 4) << "the wait is on game time";
        // The engine is shared by all cases. With game time still stopped, the 20 s loop of the
        // next case would not end.
        engine.time().SetTimeScale(1.0f);
    }
}

TEST_F(CrossPromoTest, ShowWaitsForThePreparedVideoAndTheDisplayReportNamesTheAd) {
    holdVideo = true;
    Build();
    // Called before there is an ad or a video, so the box can only remember the wish, which
    // willShow reports until playback begins.
    box->Show();
    ASSERT_TRUE(StepUntil([&] { return box->ad().has_value(); }));
    // Waits until the download has really reached the gate. Otherwise the checks below could pass
    // just because it had not started yet.
    ASSERT_TRUE(StepUntil([&] { return server.ArrivedAtGate() == 1; }));
    RunFor(2.0);
    EXPECT_EQ(BoxX(), Ads::kOffScreenX) << "still preparing";
    EXPECT_TRUE(box->willShow());
    EXPECT_TRUE(Received("/v6/ads/display").empty());

    server.OpenGate();
    ASSERT_TRUE(StepUntil([&] { return player->IsPlaying(); }));
    EXPECT_EQ(box->transform()->localPosition(), engine::Vector3::zero());
    EXPECT_FALSE(box->willShow());
    EXPECT_TRUE(box->needRequesting()) << "the next request fetches a fresh ad";
    ASSERT_TRUE(StepUntil([&] { return Received("/v6/ads/display").size() == 1; }));
    ExpectStandardQuery(Received("/v6/ads/display")[0]);
    ExpectAdQuery(Received("/v6/ads/display")[0]);
    // The index is negative until the view has received a frame, so the comparison with the player
    // waits for the first one.
    ASSERT_TRUE(StepUntil([&] { return view->frame().index >= 0; }));
    EXPECT_EQ(view->frame().index, player->CurrentFrame().index);
    EXPECT_EQ(view->frame().rgba, player->CurrentFrame().rgba) << "the view shows the video's frame";
}

TEST_F(CrossPromoTest, TapReportsTheClickBeforeOpeningTheLink) {
    Build();
    ASSERT_TRUE(StepUntil([&] { return box->ad().has_value(); }));
    engine::LogCapture log;
    bool clickSentFirst = false;
    // Replaces the opener from Build. It looks into the log at the moment the link is opened,
    // which is what proves the order: the click request must already be logged by then.
    box->SetBrowserOpener([&](const std::string& url) {
        clickSentFirst = log.Contains("[GameUtils - Request][GET] " + server.Url("/v6/ads/click?"));
        opened.push_back(url);
        return true;
    });
    // Raise runs the handlers at once, so the results can be checked without stepping a frame.
    // Only the arrival of the click at the server needs the wait below.
    button->onClick.Raise();
    EXPECT_TRUE(clickSentFirst);
    EXPECT_EQ(opened, std::vector<std::string>{adLink});
    ASSERT_TRUE(StepUntil([&] { return Received("/v6/ads/click").size() == 1; }));
    ExpectStandardQuery(Received("/v6/ads/click")[0]);
    ExpectAdQuery(Received("/v6/ads/click")[0]);
}

TEST_F(CrossPromoTest, LinkThatIsNotAWebPageIsNeverOpened) {
    for (const char* link : {"javascript:alert(1)", "file:///etc/passwd", "intent://scan#Intent;end", ""}) {
        SCOPED_TRACE(link);
        engine.LoadScene([](engine::Engine&) {});
        engine.Step(kDt);
        // Set before Build, because Reply puts the link into the answer to the start-up request.
        adLink = link;
        opened.clear();
        Build();
        // The ad is accepted even with such a link. The refusal and its warning come at the tap,
        // which is why the log capture starts only after this.
        ASSERT_TRUE(StepUntil([&] { return box->ad().has_value(); }));
        engine::LogCapture log;
        button->onClick.Raise();
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(
            log.Contains(engine::LogLevel::Warning, "[GameUtils] Ads : the ad link is not a web address"));
    }
}

TEST_F(CrossPromoTest, HidingABoxInUseAsksForTheNextAdWithTheCurrentOnesIds) {
    Build();
    ASSERT_TRUE(StepUntil([&] { return player->IsPrepared(); }));
    // Playing puts the box in use. That is what makes the following Hide ask for a new ad,
    // carrying the ids of the ad just used.
    box->Play();
    box->Hide();
    EXPECT_EQ(BoxX(), Ads::kOffScreenX);
    ASSERT_TRUE(StepUntil([&] { return Received("/v6/ads/request").size() == 2; }));
    ExpectAdQuery(Received("/v6/ads/request")[1]);

    RunFor(1.0);
    box->Play();
    // With its button inactive the box does not count as in use, so this Hide sends nothing even
    // though Play came before it.
    button->gameObject()->SetActive(false);
    box->Hide();
    // Longer than the 5 s retry wait, so a delayed request would show up as a third one.
    RunFor(6.0);
    EXPECT_EQ(Received("/v6/ads/request").size(), 2u) << "a box not in use asks for nothing";
}

// Needs no server, since no frame is stepped. What is checked is how the template is put together.
TEST(CrossPromoContent, BoxIsBuiltFromATemplateWithItsReferencesResolved) {
    engine::Engine engine;
    test::ApiOverlay overlay("http://127.0.0.1:1/v", "http://127.0.0.1:2/v");
    overlay.Apply(engine);
    const std::filesystem::path file = overlay.folder() / "Templates" / "CrossPromoBox.json";
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is completely
    // written before it is loaded. The "view" id is used by the parent but defined in a child
    // further down, so references have to resolve across the whole template.
    std::ofstream(file) << R"({"name": "crossPromo",
        "components": [{"type": "UtilsAds", "id": "utils"},
                       {"type": "Ads", "fields": {"utilsAds": "utils", "view": "view"}}],
        "children": [{"name": "surface", "components": [{"type": "VideoView", "id": "view"}]}]})";
    // The asset is named by its path inside the overlay folder, without the .json extension.
    auto asset =
        engine.GetSystem<engine::ResourceStore>().Load<engine::TemplateAsset>("Templates/CrossPromoBox");
    ASSERT_TRUE(asset);
    engine::GameObject* clone = asset->Instantiate();
    Ads* box = clone->GetComponent<Ads>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->utilsAds.get(), clone->GetComponent<UtilsAds>());
    EXPECT_EQ(box->view.get(), clone->GetComponentInChildren<VideoView>());
    // No frame has run, so the box is moved off screen while it is being created.
    EXPECT_EQ(clone->transform()->localPosition().x, Ads::kOffScreenX);
}
