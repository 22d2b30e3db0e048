/*
 * Plays application launches and levels on a full service hub and checks what gets counted, stored
 * and sent to the attribution recorder, then how the configuration is loaded and logged.
 * HubLaunches gives the launches of one test a common store file, so a new ServiceScene finds what
 * the one before it wrote; the other hub tests use a store in memory. A scene must be gone before
 * the next is made, because the hub is published through VQManager::instance and a second one
 * destroys itself.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/log/Log.h"
#include "engine/resources/ResourceStore.h"
#include "framework/Core/VQBehaviour.h"
#include "services/Hub/ShortDate.h"
#include "tests/services/Hub/ServiceScene.h"
#include "tests/support/TempDirectory.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;
using namespace std::chrono;

namespace {

// A day counted from today in UTC, in the en-US format that the default English scenes write.
// Going through sys_days carries the sum across month and year ends: -1 on 1 January gives 31
// December.
std::string DayText(int daysFromToday) {
    return ShortDate("en-US").Format(year_month_day(sys_days(ShortDate::TodayUtc()) + days(daysFromToday)));
}

// The test framework makes a new fixture for each test, so the store file is shared by the
// launches within a test but not between tests. The directory outlives the scenes, which are
// locals of the test body.
class HubLaunches : public ::testing::Test {
protected:
    // One application launch on the shared store file; the scene runs until the SDKs are started.
    std::unique_ptr<ServiceScene> Launch(std::function<void(engine::KeyValueStore&)> seed = {},
                                         std::shared_ptr<VQConfig> config = AdsConfig()) {
        SceneSetup setup;
        setup.storeFile = _dir.Path() / "store.db";
        setup.seed = std::move(seed);
        setup.config = std::move(config);
        auto scene = std::make_unique<ServiceScene>(std::move(setup));
        scene->StartAds();
        return scene;
    }

private:
    engine::test::TempDirectory _dir{"vq-hub"};
};

}  // namespace

TEST_F(HubLaunches, FirstLaunchCountsOneStoresTheFirstDayAndSchedulesNothing) {
    auto scene = Launch();
    EXPECT_EQ(scene->store().GetInt("VQ_PLAYER_LAUNCH_COUNT", -1), 1);
    EXPECT_EQ(scene->hub->GetPlayerLaunchCount(), 1);
    EXPECT_TRUE(scene->hub->IsFirstTimeAppLaunched());
    EXPECT_EQ(scene->store().GetString("VQ_PLAYER_FIRST_DAY"), DayText(0));
    EXPECT_FALSE(scene->store().HasKey("VQ_PLAYER_RETENTION_D1"));
    EXPECT_EQ(scene->attribution->inits, 1) << "the ads manager started the attribution SDKs";
    EXPECT_TRUE(scene->attribution->events.empty());
}

TEST_F(HubLaunches, SecondLaunchTheSameDayIsNoLongerTheFirst) {
    // The first scene is destroyed at once; if it stayed alive, its hub would still be the
    // published one and the new hub would vanish.
    Launch().reset();
    auto scene = Launch();
    EXPECT_EQ(scene->hub->GetPlayerLaunchCount(), 2);
    EXPECT_FALSE(scene->hub->IsFirstTimeAppLaunched());
    EXPECT_TRUE(scene->attribution->events.empty());
    EXPECT_FALSE(scene->store().HasKey("VQ_PLAYER_RETENTION_D1"));
}

// The stored first day must lie exactly one day back: 0, 2 and -1 days send nothing. Yesterday in
// the German format and a word that is no date send nothing either.
TEST_F(HubLaunches, RetentionEventGoesOutOnlyOnTheCalendarDayAfterTheFirst) {
    struct Case {
        const char* name;
        std::string firstDay;
        bool scheduled;
    };
    const Case cases[] = {
        {"same day", DayText(0), false},
        {"next day", DayText(-1), true},
        {"two days later", DayText(-2), false},
        {"a day in the future", DayText(1), false},
        {"written under another culture",
         ShortDate("de-DE").Format(year_month_day(sys_days(ShortDate::TodayUtc()) - days(1))), false},
        {"not a date", "yesterday", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = Launch([&](engine::KeyValueStore& store) {
            // The cases share one store file. Without clearing it, the mark set by the next-day
            // case would still read 1 in the case after it, where 0 is expected.
            store.DeleteAll();
            store.SetString("VQ_PLAYER_FIRST_DAY", c.firstDay);
        });
        EXPECT_EQ(scene->store().GetString("VQ_PLAYER_FIRST_DAY"), c.firstDay) << "the first day is kept";
        EXPECT_EQ(scene->store().GetInt("VQ_PLAYER_RETENTION_D1", 0), c.scheduled ? 1 : 0);
        EXPECT_EQ(scene->attribution->events,
                  c.scheduled ? std::vector<std::string>{"retention_d1"} : std::vector<std::string>{});
    }
}

TEST_F(HubLaunches, RetentionIsScheduledOnceEvenWithAnotherLaunchThatDay) {
    auto seedYesterday = [](engine::KeyValueStore& store) {
        store.SetString("VQ_PLAYER_FIRST_DAY", DayText(-1));
    };
    // The temporary scene ends with this statement, before the next launch begins. The first day
    // on file is still yesterday then, so the date alone would send the event again.
    EXPECT_EQ(Launch(seedYesterday)->attribution->events, std::vector<std::string>{"retention_d1"});
    auto third = Launch();
    EXPECT_TRUE(third->attribution->events.empty());
    EXPECT_EQ(third->store().GetInt("VQ_PLAYER_RETENTION_D1", 0), 1);
}

TEST_F(HubLaunches, TwentiethLaunchSendsItsEventOnceTheAttributionSdksStart) {
    // Seeds of 18, 19 and 20 become launches 19, 20 and 21, and only the middle one sends the
    // event. The seed also overrides the count left by the previous turn, and a first day of today
    // keeps the retention event out of the list.
    for (int previous : {18, 19, 20}) {
        SCOPED_TRACE(previous + 1);
        auto scene = Launch([&](engine::KeyValueStore& store) {
            store.SetInt("VQ_PLAYER_LAUNCH_COUNT", previous);
            store.SetString("VQ_PLAYER_FIRST_DAY", DayText(0));
        });
        EXPECT_EQ(scene->hub->GetPlayerLaunchCount(), previous + 1);
        EXPECT_EQ(scene->attribution->events, previous + 1 == 20 ? std::vector<std::string>{"20_game_launch"}
                                                                 : std::vector<std::string>{});
    }
}

// With 19 stored this is the twentieth launch, so the milestone would be due, but without ad units
// nothing starts the attribution SDKs that would carry it. The recorder's object was made inactive
// and stays so.
TEST_F(HubLaunches, WithoutAdUnitsTheAttributionSdksNeverStartAndNoMilestoneGoesOut) {
    engine::LogCapture log;
    auto scene = Launch([](engine::KeyValueStore& store) { store.SetInt("VQ_PLAYER_LAUNCH_COUNT", 19); },
                        std::make_shared<VQConfig>());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[GameUtils][CONFIG][Ads] not init"));
    EXPECT_EQ(scene->attribution->inits, 0);
    EXPECT_FALSE(scene->attribution->gameObject()->activeSelf());
    EXPECT_TRUE(scene->attribution->events.empty());
}

TEST_F(HubLaunches, TheFirstDayIsWrittenInTheDeviceCulture) {
    SceneSetup setup;
    setup.language = engine::SystemLanguage::French;
    ServiceScene scene(std::move(setup));
    EXPECT_EQ(scene.store().GetString("VQ_PLAYER_FIRST_DAY"),
              ShortDate("fr-FR").Format(ShortDate::TodayUtc()));
}

TEST(Hub, AReleaseBuildSilencesTheConfiguredDebugLogs) {
    for (engine::BuildKind kind : {engine::BuildKind::Developer, engine::BuildKind::Release}) {
        const bool release = kind == engine::BuildKind::Release;
        SCOPED_TRACE(release ? "release" : "developer");
        SceneSetup setup;
        setup.buildKind = kind;
        // The hub holds the same configuration object, so it sees the values set here, and its
        // changes show up in vqConfig. A new SceneSetup brings a new configuration, so both build
        // kinds start from equal values.
        setup.config->activeLogs = VQLogCategories::GURequests | VQLogCategories::ApplovinMax;
        ServiceScene scene(std::move(setup));
        EXPECT_EQ(scene.hub->vqConfig->activeLogs == VQLogCategories::None, release);
        EXPECT_EQ(scene.hub->vqConfig->ABDebugLog, !release);
        EXPECT_EQ(scene.mediation->verboseLogging(), !release) << "the ad SDK's own logging follows";
    }
}

// A finish without a start, a second start and a second finish must all leave no trace. StartAds
// comes first so that the attribution SDKs are running when the first level's event is sent.
TEST(Hub, LevelStartsAndEndsAreReportedOncePerLevel) {
    ServiceScene scene;
    scene.StartAds();
    VQManager& hub = *scene.hub;
    hub.OnGameFinished(false, 0);
    EXPECT_FALSE(scene.store().HasKey("LEVEL_PLAYED1")) << "a finish without a start is ignored";
    hub.OnGameStarted(5);
    hub.OnGameStarted(5);
    EXPECT_TRUE(hub.HasGameStarted());
    scene.Run(1.0f);
    hub.OnGameFinished(true, 0);
    hub.OnGameFinished(true, 0);
    EXPECT_FALSE(hub.HasGameStarted());

    const SessionData& session = scene.analytics->GetSession();
    ASSERT_EQ(session.games.size(), 1u);
    EXPECT_EQ(session.games[0].level, 5);
    EXPECT_EQ(session.games[0].status, "WIN");
    EXPECT_EQ(session.nb_win, 1);
    EXPECT_EQ(scene.store().GetInt("VQ_PLAYER_GAME_COUNT"), 1);
    EXPECT_EQ(scene.store().GetInt("LEVEL_PLAYED1"), 1);
    EXPECT_EQ(scene.store().GetInt("LEVEL_WON1"), 1);
    EXPECT_EQ(scene.attribution->events, std::vector<std::string>{"1_level_played"});

    // A lost level raises the game count to 2 but leaves the won count at 1.
    hub.OnGameStarted(6);
    hub.OnGameFinished(false, 0);
    EXPECT_EQ(scene.store().GetInt("VQ_PLAYER_GAME_COUNT"), 2);
    EXPECT_EQ(scene.store().GetInt("LEVEL_WON1"), 1);
}

TEST(Hub, GathersItsManagersAndIsPublishedBeforeThemWhateverTheirCreationOrder) {
    ServiceScene scene;
    VQManager& hub = *scene.hub;
    EXPECT_EQ(VQManager::instance.get(), &hub);
    EXPECT_EQ(BaseManager::VQMANAGER.get(), &hub);
    EXPECT_EQ(Velquin::VQBehaviour::VQMANAGER.get(), &hub) << "the settings store linked the game registry";
    EXPECT_EQ(hub.adsManager().get(), scene.ads);
    EXPECT_EQ(hub.dataManager().get(), scene.data);
    EXPECT_EQ(hub.mmpManager().get(), scene.mmp);
    EXPECT_EQ(hub.soundManager().get(), scene.sound);
    EXPECT_EQ(hub.rateManager().get(), scene.rate);
    EXPECT_EQ(hub.gdprManager().get(), scene.gdpr);
    EXPECT_EQ(hub.analyticsManager().get(), scene.analytics);
    EXPECT_FALSE(hub.requestManager()) << "a manager missing from the hub leaves its property empty";
    EXPECT_EQ(scene.attribution->inits, 1) << "the ads manager's creation step found the attribution hub";
}

// The counterpart of the test above: the ads manager is made first, so without the table its
// creation step comes before the hub's and the attribution SDKs are not started.
TEST(Hub, WithoutTheExecutionOrderTheManagersWouldMissTheHub) {
    SceneSetup setup;
    setup.applyExecutionOrder = false;
    ServiceScene scene(std::move(setup));
    EXPECT_EQ(scene.attribution->inits, 0);
}

TEST(Hub, ASecondHubVanishesWithItsManagers) {
    ServiceScene scene;
    scene.Run(0.1f);
    engine::GameObject* second = nullptr;
    // A Ref turns false once its object is destroyed, so it can be tested after the batch, where a
    // raw pointer could not.
    engine::Ref<AdsManager> secondAds;
    scene.engine.CreateInBatch([&] {
        second = scene.engine.CreateGameObject("VQManager (2)");
        secondAds = scene.engine.CreateGameObject("Ads", second)->AddComponent<AdsManager>();
        second->AddComponent<VQManager>();
    });
    EXPECT_FALSE(secondAds) << "destroyed at once";
    EXPECT_EQ(VQManager::instance.get(), scene.hub);
    EXPECT_EQ(scene.store().GetInt("VQ_PLAYER_LAUNCH_COUNT"), 1) << "the second hub counted nothing";
}

TEST(Hub, SurvivesASceneLoad) {
    ServiceScene scene;
    // The new scene creates no hub of its own, so the one found after these frames must be the old
    // one, with its managers still linked.
    scene.engine.LoadScene([](engine::Engine& e) { e.CreateGameObject("Level"); });
    scene.Run(0.1f);
    EXPECT_EQ(VQManager::instance.get(), scene.hub);
    EXPECT_TRUE(scene.hub->adsManager());
}

TEST(HubConfig, AnUnconfiguredAssetHoldsTheDocumentedDefaults) {
    VQConfig config;
    EXPECT_EQ(config.ABVersion, 1);
    EXPECT_TRUE(config.ABDebugLog);
    EXPECT_TRUE(config.BannerDisplayOnInit);
    EXPECT_FLOAT_EQ(config.InterstitialInterval, 20.0f);
    EXPECT_TRUE(config.MmpAdjust);
    EXPECT_TRUE(config.MmpTenjin);
    // One check for four flags: it passes only when all four are off.
    EXPECT_FALSE(config.Vibration || config.SoundEffect || config.SoundMusic || config.RateBoxShow);
    EXPECT_EQ(config.activeLogs, VQLogCategories::None);
}

// Create reads the resources anew on each call: the first result comes from the shipped content,
// the second sees the overlay added in between.
TEST(HubConfig, LoadsFromTheContentAssetAndOverlays) {
    engine::Engine engine;
    auto& resources = engine.GetSystem<engine::ResourceStore>();
    resources.SetContentRoot(std::filesystem::path(VQ_SOURCE_DIR) / "content" / "Resources");
    std::shared_ptr<VQConfig> shipped = VQConfig::Create(engine);
    ASSERT_TRUE(shipped);
    EXPECT_FALSE(shipped->AndroidInterstitial.empty());

    const engine::test::TempDirectory folder{"vq-config-overlay"};
    const std::filesystem::path& overlay = folder.Path();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Create reads it. The interval of 35.5 differs from the default of 20, so a value left
    // unread would be noticed.
    std::ofstream(overlay / "VQConfigData.json") << R"({"type": "VQConfig", "fields": {
        "activeLogs": ["GURequests", "ApplovinMax"], "InterstitialInterval": 35.5, "ABSamples": ["A", "B"]}})";
    resources.AddOverlay(overlay);
    std::shared_ptr<VQConfig> config = VQConfig::Create(engine);
    ASSERT_TRUE(config);
    EXPECT_TRUE(HasFlag(config->activeLogs, VQLogCategories::GURequests));
    EXPECT_TRUE(HasFlag(config->activeLogs, VQLogCategories::ApplovinMax));
    EXPECT_FALSE(HasFlag(config->activeLogs, VQLogCategories::GUResourceLoad));
    EXPECT_FLOAT_EQ(config->InterstitialInterval, 35.5f);
    EXPECT_EQ(config->ABSamples, (std::vector<std::string>{"A", "B"}));
}

// The prefix is put straight before the message with nothing in between, so the bracketed section
// in the caller's text follows on directly.
TEST(HubConfig, WarningsCarryTheConfigurationPrefix) {
    engine::LogCapture log;
    VQConfig::LogWarning("[Facebook] not init");
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log.entries()[0].message, "[GameUtils][CONFIG][Facebook] not init");
}
