/*
 * Checks what one play session reports: an engine is stepped by hand, level, ad and event calls
 * are made on the analytics manager, and the JSON that reaches a local HTTP server is compared
 * with expected values. The fixture wires both managers to lambdas that return fixed values or
 * read its fields. Pausing the engine or quitting it ends an open session and posts it through the
 * request manager. Steps advance game time only, while the network runs in real time, so posts are
 * awaited before they are examined.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "services/Analytics/AnalyticsManager.h"
#include "services/Analytics/RequestManager.h"
#include "tests/services/Analytics/ApiTestSupport.h"
#include "tests/support/AnalyticsSession.h"
#include "tests/support/LocalHttpServer.h"

using namespace Velquin::GameUtils;
using engine::test::LocalHttpServer;

namespace {

constexpr float kDt = 1.0f / 64.0f;  // exact in binary, so game-time milliseconds come out exact
// Version 4 form: the third group starts with 4 and the fourth with 8, 9, a or b. Only lower-case
// digits match.
const std::regex kUuidV4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");

// A scene holding the request and analytics managers, wired to fixed sources, posting to a local
// server through a content overlay.
struct AnalyticsTest : ::testing::Test {
    // Taken while the fixture is constructed, before SetUp. Creating a RequestManager overwrites
    // this class-wide address from the overlay, so TearDown has to put the old one back for the
    // tests that follow in the same process.
    std::string prodBefore = RequestManager::URL_PROD;
    LocalHttpServer server;
    std::unique_ptr<test::ApiOverlay> overlay;
    engine::Engine engine;
    RequestManager* requests = nullptr;
    AnalyticsManager* analytics = nullptr;
    // The sources read this field and the ones below at each call, so a change made in the middle
    // of a test counts from the next read.
    bool adVisible = false;
    bool firstLaunch = true;
    std::string advertisingId = "adid-9";
    std::shared_ptr<TenjinData> tenjin = std::make_shared<TenjinData>();

    void SetUp() override {
        Velquin::GameUtils::test::RouteAnalyticsSession(server);
        ASSERT_TRUE(server.Start());
        // The base ends in /v and the 6 is added with the rest of the path, which gives
        // /v6/analytics/session on the server. The overlay must be applied before the
        // RequestManager is added, because the manager loads its addresses at that moment.
        overlay = std::make_unique<test::ApiOverlay>(server.Url("/v"), "http://127.0.0.1:1/v");
        overlay->Apply(engine);

        engine::GameObject* services = engine.CreateGameObject("services");
        requests = services->AddComponent<RequestManager>();
        analytics = services->AddComponent<AnalyticsManager>();
        requests->SetSources(RequestWiring());
        analytics->SetRequestManager(requests);
        analytics->SetSources(AnalyticsWiring());
        // Filling the record after the wiring works because the source hands out the shared
        // pointer, not a copy of the data. Fields left unset here, such as ad_network, appear as
        // null in the body.
        tenjin->is_init = true;
        tenjin->advertising_id = "ad-1";
        tenjin->is_first_session = true;
    }
    void TearDown() override { RequestManager::URL_PROD = prodBefore; }

    RequestSources RequestWiring() {
        RequestSources sources;
        sources.gameKey = [] { return std::string("vq-game"); };
        sources.gameVersion = [] { return std::string("1.4.2"); };
        sources.abSample = [] { return std::string("2_control"); };
        sources.deviceKey = [] { return std::string("device-1"); };
        sources.advertisingId = [this] { return advertisingId; };
        return sources;
    }
    AnalyticsSources AnalyticsWiring() {
        AnalyticsSources sources;
        sources.isFirstTimeAppLaunched = [this] { return firstLaunch; };
        sources.fullScreenAdVisible = [this] { return adVisible; };
        sources.isConsentFlowShown = [] { return false; };
        sources.consentFlowStatus = [] { return 0; };
        sources.appTrackingStatus = [] { return std::string(); };
        sources.pushNotifStatus = [] { return std::string(); };
        sources.tenjin = [this] { return tenjin; };
        sources.mmpAdjust = [] { return false; };
        sources.mmpTenjin = [] { return true; };
        sources.device = [] {
            return DeviceDetails{"Pixel 7", "Android OS 14 / API-34", 7680, 8, 2850, "ARM64 FP ASIMD AES"};
        };
        sources.bundleId = [] { return std::string("com.velquin.game"); };
        sources.installerName = [] { return std::string("com.android.vending"); };
        return sources;
    }

    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) engine.Step(dt);
    }
    // The step is needed: the pause or resume is announced at the end of a frame, so the flag
    // alone would neither post nor open a session. That frame also adds 1/64 s to the times being
    // measured.
    void Pause(bool paused) {
        engine.SetPaused(paused);
        engine.Step(kDt);
    }
    // The posted bodies once `count` posts have reached the server (the frame loop is not stepped).
    std::vector<std::string> Posts(size_t count) {
        // The result of the wait is not used. If time runs out the list is simply shorter, so
        // callers check its size or use at(). Accepting more than the asked number lets them
        // notice a surplus post.
        test::WaitFor([&] {
            // After a quit the manager is gone; what it posted has already left.
            if (!engine.hasQuit()) requests->client().Poll();
            return server.Received().size() >= count;
        });
        std::vector<std::string> bodies;
        for (const auto& received : server.Received()) bodies.push_back(received.body);
        return bodies;
    }
    static engine::JsonValue SessionOf(const std::string& body) {
        return engine::Json::Parse(body).value_or(engine::JsonValue())["session"];
    }
};

}  // namespace

TEST_F(AnalyticsTest, SessionPostCarriesEveryMemberInOrderWithTheRecordedValues) {
    Frames(10, 0.25f);  // loading: 2.5 s of real time
    analytics->OnGameStarted(1);
    analytics->InterstitialShow();
    Frames(20, 0.0625f);
    analytics->OnGameFinished(true);
    adVisible = true;
    analytics->RewardedShow();
    analytics->AddCustomEvent(3, 2);
    AdData revenue;
    // creative_id is the one field left alone. The body has to write it as null, while placement,
    // which was set, is written as text.
    revenue.revenue = 0.25f;
    revenue.country_code = "FR";
    revenue.network_name = "AppLovin";
    revenue.ad_unit_id = "unit-i";
    revenue.network_placement = "p1";
    revenue.placement = "";
    // Written straight into the open session, past the manager's methods, so ads_interstitial is
    // filled without an ad event being counted: interstitial_show stays at 1.
    analytics->GetSession().ads_interstitial.push_back(revenue);
    Frames(12, 0.125f);  // 1.5 s with a full-screen ad up
    adVisible = false;
    analytics->OnGameStarted(2);
    // With the 20 frames of level 1 and the pause frame below, these 4 make 25 frames without ads
    // in 1.25 + 1.0 + 0.25 = 2.5 s, hence fps_no_ads 10. The 12 frames with an ad take 1.5 s,
    // hence fps_ads 8.
    Frames(4, 0.25f);
    analytics->OnGameFinished(true, 12.5f);
    engine.SetPaused(true);
    engine.Step(0.25f);  // the pause is announced at the end of this frame, after its update

    const std::vector<std::string> posts = Posts(1);
    ASSERT_EQ(posts.size(), 1u);
    const auto received = server.Received()[0];
    EXPECT_EQ(received.path, "/v6/analytics/session");
    EXPECT_TRUE(received.params.empty()) << "the session address has no query";
    EXPECT_EQ(received.Header("Content-Type"), "application/json");

    std::string body = posts[0];
    std::smatch key;
    // The quote before key keeps device_key and game_key from matching, so the captured group is
    // the session's own key.
    ASSERT_TRUE(std::regex_search(body, key, std::regex("\"key\":\"([^\"]*)\"")));
    EXPECT_TRUE(std::regex_match(key[1].str(), kUuidV4)) << key[1];
    // The key is random and differs on each run. A fixed word in its place lets the whole body be
    // compared as one text, which also pins the order of the members.
    body.replace(static_cast<size_t>(key.position(1)), static_cast<size_t>(key.length(1)), "KEY");
    // time_load 2.5 and time_no_ads 2.5 go to the even 2, time_ads 1.5 to 2; fps 37 / 4 s = 9.25.
    EXPECT_EQ(
        body,
        R"({"device_key":"device-1","device_platform":2,"device_advertising_id":"adid-9",)"
        R"("device_model":"Pixel 7","device_os_version":"Android OS 14 / API-34","device_memory_size":7680,)"
        R"("device_processor_count":8,"device_processor_frequency":2850,)"
        R"("device_processor_type":"ARM64 FP ASIMD AES","game_key":"vq-game","game_version":"1.4.2",)"
        R"("game_ab_testing":"2_control","sdk_version":"1.35.0",)"
        R"("session":{"key":"KEY","is_first":true,"is_consent_flow_shown":false,"consent_flow_status":0,)"
        R"("nb_start":0,"nb_win":2,"nb_lose":0,"playtime":6250,"time_load":2,"time_no_ads":2,)"
        R"("time_ads":2,"fps":9,"fps_no_ads":10,"fps_ads":8,"app_tracking_status":"",)"
        R"("push_notif_status":"",)"
        R"("tenjin":{"is_init":true,"advertising_id":"ad-1","ad_network":null,"campaign_id":null,)"
        R"("campaign_name":null,"site_id":null,"referrer":null,"deferred_deeplink_url":null,)"
        R"("clicked_tenjin_link":false,"is_first_session":true},)"
        R"("bundleID":"com.velquin.game","mmp":"TENJIN","mediation":"APPLOVIN",)"
        R"("installerName":"com.android.vending",)"
        R"("events":{"interstitial_show":1,"rewarded_show":1,"custom_event_3":2},)"
        R"("games":[{"level":1,"score":0.0,"status":"WIN","playtime":1250},)"
        R"({"level":2,"score":12.5,"status":"WIN","playtime":1000}],"inApps":[],)"
        R"("ads_interstitial":[{"revenue":0.25,"country_code":"FR","network_name":"AppLovin",)"
        R"("ad_unit_id":"unit-i","network_placement":"p1","placement":"","creative_id":null}],)"
        R"("ads_rewarded":[],"ads_banner":[]}})");

    Pause(false);
    ASSERT_TRUE(analytics->HasSession()) << "the resume opens a fresh session";
    EXPECT_NE(analytics->GetSession().key, key[1].str());
    EXPECT_TRUE(std::regex_match(analytics->GetSession().key, kUuidV4));
    EXPECT_TRUE(analytics->GetSession().games.empty());
    EXPECT_EQ(analytics->GetSession().nb_win, 0);
}

TEST_F(AnalyticsTest, PauseMidLevelReportsItUnfinishedAndTheLaterFinishRecordsNothing) {
    Frames(10, kDt);
    analytics->OnGameStarted(4);
    Frames(32, kDt);  // half a second into the level
    // The pause frame itself still belongs to the level: 32 + 1 frames are 33 * 1000 / 64 = 515.6
    // ms, cut to 515.
    Pause(true);
    // Two posts in flight may reach the server in either order: let the first arrive.
    ASSERT_EQ(Posts(1).size(), 1u);
    Pause(false);
    // The level's record left with the first session, so the new one holds nothing for this call
    // to finish.
    analytics->OnGameFinished(false, 3.0f);
    Frames(5, kDt);
    engine.Quit();

    const std::vector<std::string> posts = Posts(2);
    ASSERT_EQ(posts.size(), 2u) << "one post for the pause, one at quit";
    const engine::JsonValue first = SessionOf(posts[0]);
    EXPECT_EQ(first["nb_start"], 1);
    ASSERT_EQ(first["games"].size(), 1u);
    EXPECT_EQ(first["games"][0]["status"], "START");
    EXPECT_EQ(first["games"][0]["playtime"], 515) << "its time so far: 33 frames of 1/64 s, truncated";
    const engine::JsonValue second = SessionOf(posts[1]);
    EXPECT_TRUE(second["games"].empty());
    EXPECT_EQ(second["nb_start"], 0);
    EXPECT_EQ(second["nb_lose"], 0) << "the finish found no level record open";
    EXPECT_NE(first["key"], second["key"]);
}

TEST_F(AnalyticsTest, StartingALevelOverAnOpenOneClosesItsTimeAndCountsBoth) {
    Frames(10, kDt);
    analytics->OnGameStarted(1);
    Frames(16, kDt);  // a quarter second
    analytics->OnGameStarted(2);
    const SessionData& session = analytics->GetSession();
    ASSERT_EQ(session.games.size(), 2u);
    EXPECT_EQ(session.games[0].status, "START");
    EXPECT_EQ(session.games[0].playtime, 250);
    EXPECT_EQ(session.nb_start, 2);
    Frames(8, kDt);
    analytics->OnGameFinished(true, 1.0f);
    // Finishing moves a level from nb_start to nb_win: 2 started become 1 started and 1 won, the
    // first level staying unfinished.
    EXPECT_EQ(session.nb_start, 1);
    EXPECT_EQ(session.nb_win, 1);
    EXPECT_EQ(session.games[0].status, "START") << "only the open record is finished";
    EXPECT_EQ(session.games[1].status, "WIN");
    EXPECT_EQ(session.games[1].playtime, 125);
    analytics->OnGameFinished(true, 1.0f);
    EXPECT_EQ(session.nb_win, 1) << "a finish with no open record does nothing";
}

TEST_F(AnalyticsTest, CustomEventsCountOnlyKeysZeroToFifteen) {
    struct Case {
        int key;
        int amount;
        int calls;
        const char* name;
        int expected;
    };
    // 15 and 16 sit on either side of the upper limit, 0 and -1 on either side of the lower one.
    // Key 3 is called twice with 2 to show that amounts add up to 4.
    const Case cases[] = {
        {3, 2, 2, "custom_event_3", 4},   {0, 1, 1, "custom_event_0", 1},   {15, 5, 1, "custom_event_15", 5},
        {16, 1, 1, "custom_event_16", 0}, {-1, 1, 1, "custom_event_-1", 0},
    };
    for (const Case& c : cases)
        for (int i = 0; i < c.calls; ++i) analytics->AddCustomEvent(c.key, c.amount);
    const EventCounts& events = analytics->GetSession().events;
    for (const Case& c : cases) {
        EXPECT_EQ(events.Get(c.name), c.expected) << c.name;
        EXPECT_EQ(events.Contains(c.name), c.expected != 0) << c.name;
    }
    EXPECT_EQ(events.Entries().front().first, "custom_event_3") << "names keep their first-seen order";
}

TEST_F(AnalyticsTest, FewerThanTenFramesReportTheLoadSoFarAndNoRates) {
    Frames(3, 0.5f);  // 1.5 s of loading, rounded to the even 2
    // Even with this frame of 1/64 s only four frames have run, too few for rates. The load time
    // would be about 1.516 s with it and still round to 2.
    Pause(true);
    const engine::JsonValue session = SessionOf(Posts(1).at(0));
    EXPECT_EQ(session["time_load"], 2);
    for (const char* member : {"fps", "fps_ads", "fps_no_ads", "time_ads", "time_no_ads"})
        EXPECT_EQ(session[member], 0) << member;
}

TEST_F(AnalyticsTest, FrameStatisticsGrowAcrossSessions) {
    Frames(10, kDt);
    Frames(30, 0.1f);  // 3 s
    Pause(true);
    ASSERT_EQ(Posts(1).size(), 1u) << "the first post arrived before the second leaves";
    Pause(false);
    // If the counters restarted with each session, the second post would show about 1 s and 21
    // frames per second (22 frames in 1.03 s) instead of the running totals.
    Frames(20, 0.05f);  // 1 s more
    Pause(true);
    const std::vector<std::string> posts = Posts(2);
    ASSERT_EQ(posts.size(), 2u);
    // The pause and resume frames (1/64 s each) count as frames without ads too.
    EXPECT_EQ(SessionOf(posts[0])["time_no_ads"], 3);
    EXPECT_EQ(SessionOf(posts[1])["time_no_ads"], 4);
    EXPECT_EQ(SessionOf(posts[1])["fps_no_ads"], 13) << "53 frames over 4.047 s of the whole run";
}

TEST_F(AnalyticsTest, EventBetweenPauseAndResumeOpensASessionThatTheResumeKeeps) {
    Frames(12, kDt);
    Pause(true);
    EXPECT_FALSE(analytics->HasSession());
    // With no session open, recording an event creates one. The resume must then find it and keep
    // it; a new session here would lose the banner_show count.
    analytics->BannerShow();
    ASSERT_TRUE(analytics->HasSession());
    const std::string key = analytics->GetSession().key;
    Pause(false);
    EXPECT_EQ(analytics->GetSession().key, key);
    EXPECT_EQ(analytics->GetSession().events.Get("banner_show"), 1);
}

TEST_F(AnalyticsTest, QuitPostsTheOpenSessionButNothingAfterAPause) {
    Frames(12, kDt);
    // Changed only after frames have run with the value true, so a false in the post proves the
    // source is asked at the end and not when the session opens.
    firstLaunch = false;
    engine.Quit();
    const std::vector<std::string> posts = Posts(1);
    ASSERT_EQ(posts.size(), 1u) << "the post left before the request manager went away";
    EXPECT_EQ(SessionOf(posts[0])["is_first"], false) << "read when the session ends";
}

TEST_F(AnalyticsTest, QuitAfterAPauseSendsNothingMore) {
    Frames(12, kDt);
    Pause(true);
    ASSERT_EQ(Posts(1).size(), 1u);
    engine.Quit();  // waits for whatever it posted to leave
    EXPECT_EQ(server.Received().size(), 1u);
}

TEST_F(AnalyticsTest, AdvertisingIdentifierIsRefreshedWhenTheSessionEnds) {
    Frames(12, kDt);
    EXPECT_EQ(analytics->appData().device_advertising_id, "adid-9");
    // The stored application data already holds the first value, so the new one can reach the body
    // only if it is read again as the session ends.
    advertisingId = "adid-later";
    Pause(true);
    EXPECT_EQ(engine::Json::Parse(Posts(1).at(0)).value()["device_advertising_id"], "adid-later");
}

TEST_F(AnalyticsTest, DebugSwitchLogsTheSessionOnEveryChange) {
    // A class-wide switch, put back to false before the first check, because a failing ASSERT
    // leaves the test and would keep it on for later tests.
    AnalyticsManager::SHOW_DEBUG = true;
    engine::LogCapture log;
    Frames(2, kDt);
    analytics->AddEvent("x", 2);
    AnalyticsManager::SHOW_DEBUG = false;
    ASSERT_TRUE(log.Contains("DebugSession {\"key\":\""));
    EXPECT_TRUE(log.Contains("\"events\":{\"x\":2}"));
}
