/*
 * Runs the request and analytics managers inside a complete hub and checks that the posted session
 * carries values from the hub configuration, the settings store, the platform and, in the second
 * fixture, the attribution manager. Build starts the server, applies the overlay and sets the
 * platform's answers before BuildHub creates the managers. A test then steps some frames and
 * pauses the engine, which makes the session go out, and compares the body with what those sources
 * themselves report.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/json/Json.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Analytics/AnalyticsManager.h"
#include "services/Analytics/RequestManager.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/MmpManager.h"
#include "services/Mmp/TenjinManager.h"
#include "tests/services/Analytics/ApiTestSupport.h"
#include "tests/services/Hub/HubScene.h"
#include "tests/support/AnalyticsSession.h"
#include "tests/support/LocalHttpServer.h"

using namespace Velquin::GameUtils;
using engine::test::LocalHttpServer;

namespace {

constexpr float kDt = 0.02f;

// The hub with its settings store and the two API managers, nothing wired by hand: every value
// comes from the hub, its configuration, the settings store or the platform.
struct HubWiring : ::testing::Test {
    // Saved before Build creates a RequestManager, which replaces the class-wide address; TearDown
    // restores it.
    std::string prodBefore = RequestManager::URL_PROD;
    LocalHttpServer server;
    std::unique_ptr<test::ApiOverlay> overlay;
    engine::Engine engine;
    VQManager* hub = nullptr;
    VQDataManager* data = nullptr;
    ABTestingManager* ab = nullptr;
    RequestManager* requests = nullptr;
    AnalyticsManager* analytics = nullptr;
    MmpManager* mmp = nullptr;
    TenjinManager* tenjin = nullptr;
    // Build reads this while it creates the managers, so it has to be set before Build is called.
    bool withAttribution = false;

    void SetUp() override { Build(); }
    void Build() {
        Velquin::GameUtils::test::RouteAnalyticsSession(server);
        ASSERT_TRUE(server.Start());
        overlay = std::make_unique<test::ApiOverlay>(server.Url("/v"), "http://127.0.0.1:1/v");
        overlay->Apply(engine);

        engine::AdvertisingIdentifier::Settings advertising;
        // The identifier is not there at once. A test that needs it has to step frames until it
        // has reached the settings store.
        advertising.answerDelay = 0.1;
        engine.GetSystem<engine::Platform>().advertisingIdentifier().SetSettings(advertising);

        Velquin::GameUtils::test::HubSetup setup;
        setup.platform.application.identifier = "com.velquin.game";
        setup.platform.application.version = "1.4.2";
        setup.platform.application.installerName = "com.android.vending";
        setup.config->gameVqId = "vq-game";
        setup.config->activeLogs = VQLogCategories::GURequests;
        // Expected back as ADJUST in the session's mmp member, even though the first fixture
        // creates no attribution manager.
        setup.config->MmpAdjust = true;
        setup.config->ABSamples = {"bigger_board"};
        // BuildHub calls this with the hub's root object, so the managers are created below it and
        // the fixture's pointers are set by the time BuildHub returns.
        setup.managers = [this](engine::Engine& e, const Velquin::GameUtils::test::HubObjects& made) {
            ab = e.CreateGameObject("ABTesting", made.root)->AddComponent<ABTestingManager>();
            requests = e.CreateGameObject("Requests", made.root)->AddComponent<RequestManager>();
            analytics = e.CreateGameObject("Analytics", made.root)->AddComponent<AnalyticsManager>();
            if (!withAttribution) return;
            engine::GameObject* mmpObject = e.CreateGameObject("Mmp", made.root);
            mmp = mmpObject->AddComponent<MmpManager>();
            engine::GameObject* tenjinObject = e.CreateGameObject("Tenjin", mmpObject);
            tenjinObject->SetActive(false);
            tenjin = tenjinObject->AddComponent<TenjinManager>();
            mmp->tenjinManager = tenjin;
        };
        const Velquin::GameUtils::test::HubObjects made = Velquin::GameUtils::test::BuildHub(engine, setup);
        hub = made.hub;
        data = made.data;
    }
    void TearDown() override { RequestManager::URL_PROD = prodBefore; }

    // Leaving the application posts the session; the body as the server received it (empty when no
    // single post arrived).
    engine::JsonValue PostSessionByPausing() {
        // One step is needed for the pause to be announced. The post starts then, and polling
        // alone, without further frames, brings it to the server.
        engine.SetPaused(true);
        engine.Step(kDt);
        const bool posted = test::WaitFor([&] {
            requests->client().Poll();
            return server.Received().size() == 1;
        });
        // ASSERT macros cannot be used in a function that returns a value, so a missing post is
        // reported here and an empty object returned, in which the callers' lookups read null.
        EXPECT_TRUE(posted);
        if (!posted) return engine::JsonValue::object();
        return engine::Json::Parse(server.Received()[0].body).value_or(engine::JsonValue::object());
    }
};

}  // namespace

TEST_F(HubWiring, SessionIsBuiltFromTheHubTheSettingsStoreAndThePlatform) {
    engine::LogCapture log;
    // 30 frames of 0.02 s are 0.6 s, enough for the identifier's answer delay of 0.1 set in Build.
    for (int i = 0; i < 30; ++i) engine.Step(kDt);
    const std::string advertisingId = data->GetAdvertisingId();
    EXPECT_TRUE(std::regex_match(advertisingId, std::regex("[0-9a-f-]{36}")))
        << "the platform's identifier reached the settings store: " << advertisingId;

    engine::JsonValue body = PostSessionByPausing();  // not const: a missing member reads as null
    auto& platform = engine.GetSystem<engine::Platform>();
    // Expected values are asked of the platform itself, so the check holds whatever device it
    // describes.
    EXPECT_EQ(body["device_key"], platform.deviceUniqueIdentifier());
    EXPECT_EQ(body["device_advertising_id"], advertisingId);
    EXPECT_EQ(body["device_model"], platform.deviceInfo().model);
    EXPECT_EQ(body["device_processor_count"], platform.deviceInfo().processorCount);
    EXPECT_EQ(body["game_key"], "vq-game");
    EXPECT_EQ(body["game_version"], "1.4.2");
    EXPECT_FALSE(ab->GetPlayerSample().empty());
    // The sample is compared with what the testing manager holds; the check above makes sure that
    // two missing values cannot pass as equal.
    EXPECT_EQ(body["game_ab_testing"], ab->GetPlayerSample());
    EXPECT_EQ(body["sdk_version"], VQConfig::VERSION);
    const engine::JsonValue& session = body["session"];
    EXPECT_EQ(session["is_first"], true) << "the first launch on a fresh store";
    EXPECT_EQ(session["mmp"], "ADJUST");
    EXPECT_EQ(session["bundleID"], "com.velquin.game");
    EXPECT_EQ(session["installerName"], "com.android.vending");
    EXPECT_TRUE(session["tenjin"].is_null()) << "no attribution record is linked yet";
    EXPECT_TRUE(log.Contains("[GameUtils - Request][POST] " + server.Url("/v6/analytics/session") + " = {"))
        << "the configuration's GURequests category switches the request log on";
}

namespace {
struct HubWiringWithAttribution : HubWiring {
    void SetUp() override {
        withAttribution = true;
        Build();
    }
};
}  // namespace

TEST_F(HubWiringWithAttribution, SessionCarriesTheAttributionManagersLiveRecord) {
    for (int i = 0; i < 5; ++i) engine.Step(kDt);
    // The hub must know the manager first, as the session reaches the tenjin record through it.
    ASSERT_TRUE(hub->mmpManager());
    engine::JsonValue body = PostSessionByPausing();  // not const: a missing member reads as null
    EXPECT_TRUE(body["session"]["tenjin"].is_object()) << "linked from the hub's attribution manager";
    EXPECT_EQ(body["session"]["push_notif_status"], "");
}
