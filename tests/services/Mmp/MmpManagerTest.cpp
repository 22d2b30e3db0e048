/*
 * Checks the attribution hub that starts the Adjust and Tenjin SDKs: which of them start, in what
 * order, when OnMmpsInit is raised and which later calls get through. Most tests build a rig from
 * a config that switches each SDK on or off, call Init themselves and then read what the local
 * SDKs recorded. Events and consent are expected at Tenjin alone, and only after Init has started
 * it. The last test leaves the starting to the ads manager.
 */
#include "services/Mmp/MmpManager.h"

#include <gtest/gtest.h>

#include "sdk/ads/LocalAdMediation.h"
#include "services/Ads/AdsManager.h"
#include "tests/services/Mmp/MmpScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

// Notes whether the second SDK had started when the first one was asked to.
struct OrderedAdjust : AdjustManager {
    // Stays empty until Init runs, which keeps "never asked to start" apart from "started first".
    std::optional<bool> tenjinStartedFirst;
    void Init() override {
        // Read before the base Init, so it records the state at the moment Adjust is asked to
        // start.
        tenjinStartedFirst = engine()->GetSystem<sdk::SdkHost>().tenjin()->HasInstance();
        AdjustManager::Init();
    }
};

}  // namespace

TEST(MmpManager, InitStartsTheEnabledSdksInOrderThenRaisesOnMmpsInitOnce) {
    struct Case {
        bool adjust, tenjin;
    };
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
        MmpRig<OrderedAdjust> rig(AttributionConfig(c.adjust, c.tenjin));
        // The label gives Adjust first, then Tenjin: "10" means that only Adjust is enabled.
        const std::string label = std::to_string(c.adjust) + std::to_string(c.tenjin);
        EXPECT_FALSE(rig.adjust->gameObject()->activeSelf()) << label;
        EXPECT_FALSE(rig.tenjin->gameObject()->activeSelf()) << label;
        int raised = 0;
        bool bothReadyWhenRaised = false;
        rig.mmp->OnMmpsInit.Subscribe([&] {
            ++raised;
            // Evaluated inside the handler, because checks made after Init could not tell whether
            // the event was raised before or after the SDKs started.
            bothReadyWhenRaised =
                rig.adjustSdk().IsStarted() == c.adjust && rig.tenjinSdk().HasInstance() == c.tenjin;
        });
        rig.mmp->Init();
        EXPECT_EQ(raised, 1) << label;
        EXPECT_TRUE(bothReadyWhenRaised) << label;
        EXPECT_EQ(rig.adjust->gameObject()->activeSelf(), c.adjust) << label;
        EXPECT_EQ(rig.tenjin->gameObject()->activeSelf(), c.tenjin) << label;
        EXPECT_EQ(rig.adjustSdk().IsStarted(), c.adjust) << label;
        EXPECT_EQ(rig.tenjinSdk().HasInstance(), c.tenjin) << label;
        if (c.adjust) {
            // An empty optional does not equal false, so this also fails if Adjust's Init was
            // never called.
            EXPECT_EQ(rig.adjust->tenjinStartedFirst, false) << label;
        }
    }
}

TEST(MmpManager, EventsReachOnlyTheSecondSdkAndOnlyWhenItIsEnabled) {
    struct Case {
        bool tenjin;
        std::vector<std::string> sent;
    };
    const Case cases[] = {{true, {"1_level_played", "custom"}}, {false, {}}};
    for (const Case& c : cases) {
        MmpRig rig(AttributionConfig(true, c.tenjin));
        rig.mmp->Init();
        // The first level played is a milestone that the data manager's count sends on as
        // "1_level_played", so it precedes "custom" in the expected list.
        rig.scene.data->IncrementLevelPlayed(false);
        rig.mmp->SendEvent("custom");
        EXPECT_EQ(rig.tenjinSdk().sentEvents(), c.sent) << c.tenjin;
        EXPECT_TRUE(rig.adjustSdk().trackedEvents().empty()) << "milestones never reach the first SDK";
    }
}

TEST(MmpManager, ConsentIsPassedToTheSecondSdkOnceItRuns) {
    MmpRig rig;
    rig.mmp->SetConsent(true);
    // An empty answer means that no consent call arrived, which differs from a refusal, recorded
    // as false.
    EXPECT_EQ(rig.tenjinSdk().optedIn(), std::nullopt) << "dropped before the start";
    rig.mmp->Init();
    rig.mmp->SetConsent(false);
    EXPECT_EQ(rig.tenjinSdk().optedIn(), false);
    rig.mmp->SetConsent(true);
    EXPECT_EQ(rig.tenjinSdk().optedIn(), true);
}

TEST(MmpManager, ConsentReachesNoSdkWhenTheSecondIsSwitchedOff) {
    MmpRig rig(AttributionConfig(true, false));
    rig.mmp->Init();
    rig.mmp->SetConsent(false);
    EXPECT_EQ(rig.tenjinSdk().optedIn(), std::nullopt);
}

TEST(MmpManager, WithoutTheManagersInTheSceneInitStillAnnouncesItself) {
    // The config enables both SDKs, but neither of their managers is added, so Init and SendEvent
    // must cope with finding none.
    ManagerScene scene([](ManagerScene& s) { s.Add<MmpManager>("Mmp"); }, AttributionConfig());
    int raised = 0;
    scene.hub->mmpManager()->OnMmpsInit.Subscribe([&] { ++raised; });
    scene.hub->mmpManager()->Init();
    scene.hub->mmpManager()->SendEvent("lost");
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(scene.sdks().localTenjin().sentEvents().empty());
}

namespace {

// The hub, the ads manager with its ad units and the attribution hub, started the way the game starts.
MmpRig<> StartedByTheAdsManager(int earlierLaunches) {
    auto config = AttributionConfig();
    // An ad unit is needed here: without one the ads manager would not start attribution by
    // itself.
    config->AndroidInterstitial = "test-interstitial";
    // The rig is built directly in the caller's variable, without a copy or move, so pointers its
    // scene holds to itself stay valid.
    return MmpRig<>(
        config, [](ManagerScene& s) { s.Add<AdsManager>("Ads"); },
        [earlierLaunches](engine::KeyValueStore& store) {
            store.SetInt(VQManager::PLAYER_LAUNCH_COUNT, earlierLaunches);
        });
}

}  // namespace

TEST(MmpManager, TheAdsManagerStartsAttributionAndTheTwentiethLaunchIsReported) {
    struct Case {
        int earlierLaunches;
        bool reported;
    };
    // The current launch is added to the stored count: 19 earlier ones make this the 20th, which
    // is reported, while 20 make it the 21st and 0 the first.
    for (const Case c : {Case{19, true}, Case{20, false}, Case{0, false}}) {
        MmpRig<> rig = StartedByTheAdsManager(c.earlierLaunches);
        EXPECT_TRUE(rig.tenjinSdk().HasInstance());
        EXPECT_TRUE(rig.adjustSdk().IsStarted());
        const auto& sent = rig.tenjinSdk().sentEvents();
        // Counting, rather than searching, also catches a launch reported twice.
        EXPECT_EQ(std::count(sent.begin(), sent.end(), "20_game_launch"), c.reported ? 1 : 0)
            << c.earlierLaunches;
    }
}
