/*
 * Follows the rating popup from a finished level or a direct `Show` to the answer that closes it.
 * `RateRig` builds the hub with the rate manager and runs one frame before a test looks. The local
 * popup counts the requests it receives and can refuse them through its display conditions, which
 * separates "never asked" from "asked but not shown".
 */
#include "services/Mmp/RateManager.h"

#include <gtest/gtest.h>

#include "sdk/ads/LocalAdMediation.h"
#include "services/Ads/AdsManager.h"
#include "tests/services/Hub/ManagerScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

struct RateRig {
    explicit RateRig(bool enabled, ManagerScene::Build more = {})
        : scene(
              [&](ManagerScene& s) {
                  rate = s.Add<RateManager>("Rate");
                  if (more) more(s);
              },
              Config(enabled)) {
        // Gives the manager its first frame, so tests start from a settled scene.
        scene.engine.Step(kDt);
    }
    static std::shared_ptr<VQConfig> Config(bool enabled) {
        auto config = OfferedConfig();
        config->RateBoxShow = enabled;
        config->appleId = "1498765432";
        return config;
    }
    sdk::LocalRatePopup& popup() { return scene.sdks().localRatePopup(); }

    RateManager* rate = nullptr;
    // Last member, since its build callback assigns `rate`.
    ManagerScene scene;
};

}  // namespace

TEST(RateManager, WhenEnabledTheStoreIdentifiersAreHandedToThePopup) {
    {
        RateRig on(true);
        EXPECT_EQ(on.popup().storeIds().iosAppId, "1498765432");
        EXPECT_EQ(on.popup().storeIds().androidAppId, "com.velquin.test");
    }
    RateRig off(false);
    EXPECT_TRUE(off.popup().storeIds().iosAppId.empty());
    EXPECT_TRUE(off.popup().storeIds().androidAppId.empty());
}

TEST(RateManager, AFinishedLevelOpensThePopupOnlyWhenWonEnabledAndAllowed) {
    struct Case {
        bool enabled, won, conditionsMet;
        int requests;
        bool shown;
    };
    // A win with the box enabled reaches the popup, and the last row shows the popup itself
    // refusing: one request, nothing shown. A loss or a disabled box stops earlier, with no
    // request.
    const Case cases[] = {
        {true, true, true, 1, true},
        {true, false, true, 0, false},
        {false, true, true, 0, false},
        {true, true, false, 1, false},
    };
    for (const Case& c : cases) {
        // A new rig for each row starts the request count at zero.
        RateRig rig(c.enabled);
        rig.popup().SetConditionsMet(c.conditionsMet);
        rig.rate->OnGameFinished(c.won);
        const std::string label =
            std::to_string(c.enabled) + std::to_string(c.won) + std::to_string(c.conditionsMet);
        EXPECT_EQ(rig.popup().showRequests(), c.requests) << label;
        EXPECT_EQ(rig.rate->IsShow(), c.shown) << label;
    }
}

TEST(RateManager, AForcedShowIgnoresTheDisplayConditions) {
    RateRig rig(true);
    rig.popup().SetConditionsMet(false);
    rig.rate->Show();
    EXPECT_FALSE(rig.rate->IsShow());
    rig.rate->Show(true);
    EXPECT_TRUE(rig.rate->IsShow());
    ASSERT_TRUE(rig.popup().Answer(sdk::RateAnswer::Later));
    EXPECT_FALSE(rig.rate->IsShow());
}

TEST(RateManager, NoInterstitialShowsWhileThePopupIsOnScreen) {
    AdsManager* ads = nullptr;
    RateRig rig(true, [&](ManagerScene& s) {
        s.config->AndroidInterstitial = "test-interstitial";
        sdk::LocalAdSettings fast;
        // Start and load take 0.1 s each, about 0.2 s together, so an ad is ready well within the
        // 0.5 s run below.
        fast.initDelay = 0.1;
        fast.loadDelay = 0.1;
        s.sdks().localAdMediation().SetSettings(fast);
        ads = s.Add<AdsManager>("Ads");
    });
    rig.scene.Run(0.5f);
    ASSERT_FALSE(ads->ShowInterstitial()) << "the first request of a run opens the way for the next";
    // Proves that an ad is available beforehand, so the refusal after `Show` can be put down to
    // the popup.
    ASSERT_TRUE(ads->IsInterstitial(true));
    rig.rate->Show(true);
    EXPECT_FALSE(ads->IsInterstitial(true));
    rig.popup().Answer(sdk::RateAnswer::Never);
    EXPECT_TRUE(ads->IsInterstitial(true));
}
