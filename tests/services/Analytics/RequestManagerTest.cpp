/*
 * Checks how API addresses are built and loaded, and how requests travel from sending to their
 * answer. The fixture's server has a route that answers, one that fails and one that waits at a
 * gate. A GET is sent, its transfer finishes in real time, and a later engine step hands the
 * answer to the callback; a POST without a callback leaves no answer to deliver. The addresses are
 * class-wide, so tests that change them hold an object that restores them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/net/Reachability.h"
#include "engine/platform/Platform.h"
#include "engine/resources/ResourceStore.h"
#include "services/Analytics/RequestManager.h"
#include "tests/services/Analytics/ApiTestSupport.h"
#include "tests/support/AnalyticsSession.h"
#include "tests/support/LocalHttpServer.h"

using namespace Velquin::GameUtils;
using engine::test::LocalHttpServer;

namespace {

constexpr float kDt = 1.0f / 64.0f;

// The sample is captured by value, since the lambda outlives this call. The two advertising
// identifier callbacks are left unset; tests that need them add their own.
RequestSources FixedSources(std::string abSample = "1_control") {
    RequestSources sources;
    sources.gameKey = [] { return std::string("vq-game"); };
    sources.gameVersion = [] { return std::string("1.4.2"); };
    sources.abSample = [abSample] { return abSample; };
    sources.deviceKey = [] { return std::string("device-1"); };
    sources.advertisingId = [] { return std::string("38400000-8cf0-11bd-b23e-10b96e40000d"); };
    // On by default, because the error line that the failure test looks for is written only when
    // this returns true.
    sources.requestLogs = [] { return true; };
    return sources;
}

// Restores the class-wide addresses a test changed.
struct ClassWideAddresses {
    // These initialisers run when the object is created, so it must exist before a test changes an
    // address. As the first local or first member it is also destroyed last, after the engines.
    std::string prod = RequestManager::URL_PROD;
    std::string dev = RequestManager::URL_DEV;
    bool devMode = RequestManager::DEV_MODE;
    ~ClassWideAddresses() {
        RequestManager::URL_PROD = prod;
        RequestManager::URL_DEV = dev;
        RequestManager::DEV_MODE = devMode;
    }
};

struct RequestManagerTest : ::testing::Test {
    ClassWideAddresses restore;
    LocalHttpServer server;
    engine::Engine engine;
    RequestManager* requests = nullptr;
    std::vector<std::optional<std::string>> answers;

    void SetUp() override {
        server.Routes().Get("/v6/echo", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            res.set_content("answer " + req.get_param_value("n"), "text/plain");
        });
        server.Routes().Get("/v6/fail", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            res.status = 500;
            res.set_content("broken", "text/plain");
        });
        server.Routes().Get("/v6/slow", [this](const httplib::Request& req, httplib::Response& res) {
            server.Record(req);
            // Holds the handler until OpenGate is called, so a test decides when the answer leaves
            // and can act while the request is under way.
            server.WaitAtGate();
            res.set_content("late", "text/plain");
        });
        Velquin::GameUtils::test::RouteAnalyticsSession(server);
        ASSERT_TRUE(server.Start());
        // No content is set up here, so the settings asset cannot be loaded and the manager keeps
        // this address. Setting it before the manager is created lets the network probe sent at
        // start go to this server too.
        RequestManager::URL_PROD = server.Url("/v");
        requests = engine.CreateGameObject("services")->AddComponent<RequestManager>();
        requests->SetSources(FixedSources());
    }

    RequestManager::OnComplete Collect() {
        // A failed request arrives as an empty optional and is stored too, so the size of the list
        // counts callbacks, not successes.
        return [this](const std::optional<std::string>& answer) { answers.push_back(answer); };
    }
};

}  // namespace

TEST(RequestManagerUrls, BaseFollowsDevModeUnlessProductionIsAsked) {
    ClassWideAddresses restore;
    RequestManager::URL_PROD = "https://api.test/v";
    RequestManager::URL_DEV = "http://localhost:3000/v";
    struct Case {
        bool devMode;
        bool prod;
        const char* expected;
    };
    // Only development mode without a demand for production picks URL_DEV. In each case the path
    // is the base, then 6/, then the name: a base ending in /v and ads/request give
    // /v6/ads/request.
    const Case cases[] = {
        {false, false, "https://api.test/v6/ads/request"},
        {false, true, "https://api.test/v6/ads/request"},
        {true, false, "http://localhost:3000/v6/ads/request"},
        {true, true, "https://api.test/v6/ads/request"},
    };
    for (const Case& c : cases) {
        RequestManager::DEV_MODE = c.devMode;
        EXPECT_EQ(RequestManager::GetUrlEmptyStatic("ads/request", c.prod), c.expected)
            << "dev mode " << c.devMode << ", prod " << c.prod;
    }
}

TEST(RequestManagerUrls, StandardQueryFollowsTheBaseAndEncodesOnlyWhatMustBe) {
    ClassWideAddresses restore;
    RequestManager::URL_PROD = "https://api.test/v";
    RequestManager::DEV_MODE = false;
    engine::Engine engine;
    auto* requests = engine.CreateGameObject("services")->AddComponent<RequestManager>();
    requests->SetSources(FixedSources());
    // Each parameter brings its own &, also the first, hence the ?& at the start. An extra query
    // must therefore begin with & as well, as in the next check.
    EXPECT_EQ(requests->GetUrl("ads/request"),
              "https://api.test/v6/ads/request?&game_key=vq-game&game_version=1.4.2&game_ab_testing=1_control"
              "&device_platform=2&device_key=device-1"
              "&device_advertising_id=38400000-8cf0-11bd-b23e-10b96e40000d");
    EXPECT_EQ(requests->GetUrl("ads/display", "&ads_game_id=7"),
              requests->GetUrl("ads/display") + "&ads_game_id=7")
        << "the extra query is appended unchanged";

    // This value holds the characters that separate parameters. Encoded, the space becomes %20, &
    // becomes %26 and = becomes %3D, so all of it stays inside game_ab_testing.
    requests->SetSources(FixedSources("a b&device_key=evil"));
    const std::string url = requests->GetUrl("ads/request");
    EXPECT_NE(url.find("&game_ab_testing=a%20b%26device_key%3Devil&"), std::string::npos) << url;
    EXPECT_EQ(url.find("device_key=evil"), std::string::npos) << "a value cannot add a parameter";
}

TEST(RequestManagerUrls, WithoutSourcesOrHubTheQueryReadsThePlatform) {
    ClassWideAddresses restore;
    RequestManager::URL_PROD = "https://api.test/v";
    engine::Engine engine;
    auto& platform = engine.GetSystem<engine::Platform>();
    engine::PlatformSettings settings;
    settings.application.version = "2.0.1";
    platform.Configure(settings);
    auto* requests = engine.CreateGameObject("services")->AddComponent<RequestManager>();
    // Version and device key come from the platform. The game key, sample and advertising
    // identifier have no source, but their parameters are still written, so the query keeps the
    // same shape.
    EXPECT_EQ(requests->GetUrl("x"),
              "https://api.test/v6/x?&game_key=&game_version=2.0.1&game_ab_testing="
              "&device_platform=2&device_key=" +
                  platform.deviceUniqueIdentifier() + "&device_advertising_id=");
}

TEST(RequestSettingsAsset, ShippedAssetNamesAnHttpsProductionApiAndTheOverlayWins) {
    ClassWideAddresses restore;
    {
        // In a scope of its own, so this engine is gone before the second one loads the overlay.
        // Adding the component is enough to load the asset; no frame is needed.
        engine::Engine engine;
        engine.GetSystem<engine::ResourceStore>().SetContentRoot(test::ShippedContent());
        engine.CreateGameObject("services")->AddComponent<RequestManager>();
        EXPECT_TRUE(RequestManager::URL_PROD.starts_with("https://")) << RequestManager::URL_PROD;
        EXPECT_TRUE(RequestManager::URL_PROD.ends_with("/v"));
        EXPECT_TRUE(RequestManager::URL_DEV.starts_with("http://")) << RequestManager::URL_DEV;
        EXPECT_TRUE(RequestManager::URL_DEV.ends_with(":3000/v"));
    }
    engine::Engine engine;
    test::ApiOverlay overlay("http://127.0.0.1:1/v", "http://127.0.0.1:2/v");
    overlay.Apply(engine);
    engine.CreateGameObject("services")->AddComponent<RequestManager>();
    EXPECT_EQ(RequestManager::URL_PROD, "http://127.0.0.1:1/v");
    EXPECT_EQ(RequestManager::URL_DEV, "http://127.0.0.1:2/v");
}

TEST(RequestSettingsAsset, BrokenOrMissingAssetIsRefusedNamingTheFieldAndKeepsTheAddresses) {
    ClassWideAddresses restore;
    struct Case {
        const char* text;  // null: no asset at all
        const char* logged;
    };
    // The second case has a valid URL_PROD, yet that address must not be taken over either: both
    // fields have to pass before anything is assigned.
    const Case cases[] = {
        {R"({"URL_PROD":"file:///etc/passwd","URL_DEV":"http://localhost:3000/v"})",
         "URL_PROD is not an http"},
        {R"({"URL_PROD":"https://a/v","URL_DEV":"ftp://b/v"})", "URL_DEV is not an http"},
        {R"({"URL_PROD":"https://a/v","URL_DEV":3000})", "not a valid settings record"},
        {R"({"URL_PROD":)", "not a valid settings record"},
        {nullptr, "GameUtils/RequestSettings was not found in the content"},
    };
    for (const Case& c : cases) {
        RequestManager::URL_PROD = "https://kept/v";
        engine::LogCapture log;
        engine::Engine engine;
        test::ApiOverlay overlay(c.text ? c.text : "");
        auto& store = engine.GetSystem<engine::ResourceStore>();
        if (c.text) {
            overlay.Apply(engine);
        } else {
            // The overlay is not applied in this case, and its subfolder was never created, so the
            // store has nowhere to find the asset.
            store.SetContentRoot(overlay.folder() / "empty");
        }
        EXPECT_FALSE(RequestManager::LoadSettings(store)) << c.logged;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged)) << c.logged;
        EXPECT_EQ(RequestManager::URL_PROD, "https://kept/v");
    }
}

TEST_F(RequestManagerTest, DeliversAtMostOneAnswerPerFrameInSendingOrder) {
    for (int n = 1; n <= 3; ++n) requests->SendGet(server.Url("/v6/echo?n=" + std::to_string(n)), Collect());
    // Settling polls the transfers but steps no frame, so all three answers are ready and not one
    // is delivered yet.
    ASSERT_TRUE(test::SettleRequests(*requests)) << "all three answered before the next frame";
    for (size_t frame = 1; frame <= 4; ++frame) {
        engine.Step(kDt);
        // The expected sizes are 1, 2, 3 and 3: the fourth frame has nothing left to deliver.
        EXPECT_EQ(answers.size(), std::min<size_t>(frame, 3)) << "after frame " << frame;
    }
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], "answer 1");
    EXPECT_EQ(answers[1], "answer 2");
    EXPECT_EQ(answers[2], "answer 3");
    EXPECT_EQ(requests->PendingCount(), 0u);
}

TEST_F(RequestManagerTest, FailedRequestDeliversNoTextAndLogsItsAddressAndError) {
    // Lives as long as the test and so keeps the port occupied; nothing else can start to listen
    // there.
    test::RefusingPort refusing;
    struct Case {
        std::string uri;
        const char* error;
    };
    // One failure comes with an answer from the server, the other never gets a connection. Both
    // must look the same to the callback.
    const Case cases[] = {
        {server.Url("/v6/fail"), "HTTP status 500"},
        {"http://127.0.0.1:" + std::to_string(refusing.Port()) + "/v6/ads/request", ""},
    };
    for (const Case& c : cases) {
        answers.clear();
        engine::LogCapture log;
        requests->SendGet(c.uri, Collect());
        ASSERT_TRUE(test::SettleRequests(*requests));
        engine.Step(kDt);
        ASSERT_EQ(answers.size(), 1u) << c.uri;
        EXPECT_FALSE(answers[0].has_value()) << "a failure carries no text, not even the error body";
        EXPECT_TRUE(log.Contains("[GameUtils - Request][HttpRequest][ERROR] " + c.uri + " " + c.error))
            << c.uri;
    }
}

TEST_F(RequestManagerTest, EachRequestsOutcomeReachesTheNetworkCheckWhichProbesTheGamesHost) {
    engine::Reachability& network = engine.GetSystem<engine::Platform>().reachability();
    EXPECT_EQ(network.probeUrl(), server.Url("/"));
    // The start-up probe has to finish first, or its result could later overwrite the state
    // reported by hand below.
    ASSERT_TRUE(test::WaitFor([&] {
        engine.Step(kDt);
        return !network.IsProbing();
    })) << "the probe sent at start ends";
    // A made-up result of a finished transfer without a route puts the check into the unreachable
    // state, so that the change back can only come from the request.
    engine::HttpResult noRoute;
    noRoute.done = true;
    noRoute.network = engine::HttpNetworkSign::Unreachable;
    network.Report(noRoute);
    ASSERT_FALSE(network.IsReachable());

    requests->SendGet(server.Url("/v6/fail"), Collect());
    ASSERT_TRUE(test::SettleRequests(*requests));
    engine.Step(kDt);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0].has_value());
    EXPECT_TRUE(network.IsReachable()) << "a failed request that got an answer shows the network works";
    EXPECT_FALSE(network.IsProbing()) << "the request told it all; no probe was needed";
}

TEST_F(RequestManagerTest, RequestLogSpeaksOnlyWhenTheCategoryIsOn) {
    for (bool logsOn : {true, false}) {
        RequestSources sources = FixedSources();
        sources.requestLogs = [logsOn] { return logsOn; };
        requests->SetSources(sources);
        engine::LogCapture log;
        const std::string get = server.Url("/v6/fail");
        const std::string post = server.Url("/v6/analytics/session");
        requests->SendGet(get, Collect());
        requests->SendPost(post, R"({"a":1})");
        ASSERT_TRUE(test::SettleRequests(*requests));
        engine.Step(kDt);
        // The expected value of all three checks is the flag itself: with it off, even the error
        // line of the failing GET stays out of the log.
        EXPECT_EQ(log.Contains("[GameUtils - Request][GET] " + get), logsOn);
        EXPECT_EQ(log.Contains("[GameUtils - Request][POST] " + post + R"( = {"a":1})"), logsOn);
        EXPECT_EQ(log.Contains("[GameUtils - Request][HttpRequest][ERROR] " + get), logsOn);
    }
}

TEST_F(RequestManagerTest, PostSendsTheJsonBodyAndWithoutCallbackIsNeverTracked) {
    // The é checks that text beyond ASCII arrives unchanged. PendingCount covers answers still to
    // be delivered; a post on its way is counted by OpenPostCount.
    requests->SendPost(server.Url("/v6/analytics/session"), R"({"device_key":"é"})");
    EXPECT_EQ(requests->PendingCount(), 0u);
    ASSERT_TRUE(test::WaitFor([&] {
        engine.Step(kDt);
        return server.Received().size() == 1;
    }));
    const engine::test::ReceivedRequest received = server.Received()[0];
    EXPECT_EQ(received.method, "POST");
    EXPECT_EQ(received.path, "/v6/analytics/session");
    EXPECT_EQ(received.Header("Content-Type"), "application/json");
    EXPECT_EQ(received.body, R"({"device_key":"é"})");
    // The server records the request before the client has its answer, so the post may still be
    // open at this point and needs a second wait.
    EXPECT_TRUE(test::WaitFor([&] {
        engine.Step(kDt);
        return requests->OpenPostCount() == 0;
    })) << "an ended post is no longer open";
}

TEST_F(RequestManagerTest, QuitWaitsForAPostStillOnItsWay) {
    requests->SendPost(server.Url("/v6/analytics/session"), R"({"session":{}})");
    EXPECT_EQ(requests->OpenPostCount(), 1u);
    engine.Quit();  // no frame ran: only the wait at quit can have sent it
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].body, R"({"session":{}})");
}

TEST_F(RequestManagerTest, QuitDoesNotWaitForAGetWhoseAnswerWouldBeThrownAway) {
    requests->SendGet(server.Url("/v6/slow"), Collect());
    // Waits until the handler is held at the gate, so the GET is certainly in progress when the
    // quit begins.
    ASSERT_TRUE(test::WaitFor([&] {
        engine.Step(kDt);
        return server.ArrivedAtGate() == 1;
    }));
    EXPECT_EQ(requests->OpenPostCount(), 0u);
    const auto start = std::chrono::steady_clock::now();
    engine.Quit();
    const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
    server.OpenGate();
    // Half the flush limit leaves room for slow machines, while a quit that did wait would use up
    // the whole limit.
    EXPECT_LT(waited.count(), RequestManager::kQuitFlushSeconds / 2) << "the quit waited for the GET";
    EXPECT_TRUE(answers.empty());
}

TEST_F(RequestManagerTest, SlowServerDoesNotHoldUpTheFrameLoop) {
    requests->SendGet(server.Url("/v6/slow"), Collect());
    ASSERT_TRUE(test::WaitFor([&] {
        engine.Step(kDt);
        return server.ArrivedAtGate() == 1;
    }));
    const int64_t before = engine.time().frameCount();
    // Each step has to return while the answer is held back; a step that waited for the network
    // would be stuck here with the gate closed.
    for (int i = 0; i < 120; ++i) engine.Step(kDt);
    EXPECT_EQ(engine.time().frameCount(), before + 120);
    EXPECT_TRUE(answers.empty()) << "frames ran on while the server held its answer";
    server.OpenGate();
    ASSERT_TRUE(test::WaitFor([&] {
        engine.Step(kDt);
        return !answers.empty();
    }));
    EXPECT_EQ(answers[0], "late");
}

TEST_F(RequestManagerTest, AdvertisingIdentifierIsStoredOnlyWhenTheAnswerCarriesOne) {
    struct Case {
        std::string answer;
        std::vector<std::string> stored;
    };
    const Case cases[] = {{"38400000-8cf0-11bd-b23e-10b96e40000d", {"38400000-8cf0-11bd-b23e-10b96e40000d"}},
                          {"", {}}};
    for (const Case& c : cases) {
        engine::Engine scene;
        std::vector<std::string> stored;
        RequestSources::AdvertisingIdAnswer pending;
        RequestSources sources = FixedSources();
        // Keeps the callback instead of answering, so the test chooses when the answer comes.
        sources.requestAdvertisingId = [&](RequestSources::AdvertisingIdAnswer answer) { pending = answer; };
        sources.storeAdvertisingId = [&](const std::string& id) { stored.push_back(id); };
        auto* manager = scene.CreateGameObject("services")->AddComponent<RequestManager>();
        manager->SetSources(sources);
        EXPECT_FALSE(pending) << "asked before the first frame, not at creation";
        scene.Step(kDt);
        ASSERT_TRUE(pending) << "asked in the step before the first frame";
        EXPECT_TRUE(stored.empty()) << "the answer comes later";
        // The second argument is false and the third holds text, yet the identifier is stored:
        // only the first argument decides.
        pending(c.answer, false, "ignored error text");
        EXPECT_EQ(stored, c.stored);
    }
}

TEST_F(RequestManagerTest, AdvertisingIdentifierArrivingAfterTheManagerIsGoneIsDropped) {
    std::vector<std::string> stored;
    RequestSources::AdvertisingIdAnswer pending;
    RequestSources sources = FixedSources();
    sources.requestAdvertisingId = [&](RequestSources::AdvertisingIdAnswer answer) { pending = answer; };
    sources.storeAdvertisingId = [&](const std::string& id) { stored.push_back(id); };
    auto* manager = engine.CreateGameObject("late")->AddComponent<RequestManager>();
    manager->SetSources(sources);
    engine.Step(kDt);
    engine.Destroy(manager->gameObject());
    // This step completes the destruction, so that the answer below arrives when the manager no
    // longer exists.
    engine.Step(kDt);
    ASSERT_TRUE(pending);
    // The kept callback outlives the manager, so it has to notice that the manager is gone before
    // it stores anything.
    pending("38400000-8cf0-11bd-b23e-10b96e40000d", true, "");
    EXPECT_TRUE(stored.empty());
}
