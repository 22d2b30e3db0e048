/*
 * Drives the ads manager through whole ad cycles on a simulated network and checks what they do to
 * the time scale, music, cover, banner, session data and callbacks. AdsFlow builds and starts a
 * scene in its constructor, and its derived fixtures change the setup before that. A refused
 * request is answered at once; an accepted one is answered when its ad closes or fails to display,
 * so tests run frames before looking at the result. Tests that simply need an interstitial call
 * OpenInterstitials first, because the first request of a run is refused and an interval must
 * pass.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "tests/services/Hub/ServiceScene.h"

using namespace Velquin::GameUtils;
using namespace Velquin::GameUtils::test;

namespace {

class AdsFlow : public ::testing::Test {
protected:
    explicit AdsFlow(std::function<void(SceneSetup&)> adjust = {}) {
        SceneSetup setup;
        // The adjustment has to come before the scene is built, because units, overrides and
        // consent state are already used when the ads start.
        if (adjust) adjust(setup);
        scene = std::make_unique<ServiceScene>(std::move(setup));
        scene->StartAds();
    }

    AdsManager& ads() { return *scene->ads; }
    sdk::LocalAdMediation& network() { return *scene->mediation; }
    engine::Time& time() { return scene->engine.time(); }
    // Waits out the interstitial interval and makes the one refusal that lets interstitials show.
    void OpenInterstitials() {
        scene->Run(ads().delayInterstitial() + 0.1f);
        // This spends the refusal of the first request. A failed ASSERT only leaves this helper,
        // and the calling test goes on.
        ASSERT_FALSE(ads().ShowInterstitial());
    }
    // Runs until the requested full-screen ad has come up and closed by itself.
    void RunUntilClosed() {
        // The first loop waits for the ad to appear, since it comes up frames after the request;
        // without it the second loop could end before anything was shown. Both are bounded, so an
        // ad that never comes cannot hang the test.
        for (int i = 0; i < 1000 && !network().ShownAd(); ++i) scene->Run(kDt);
        for (int i = 0; i < 1000 && network().ShownAd(); ++i) scene->Run(kDt);
    }
    int Events(const char* key) { return scene->analytics->GetSession().events.Get(key); }

    std::unique_ptr<ServiceScene> scene;
};

class AdsWithoutUnits : public AdsFlow {
protected:
    // A default configuration has no ad units, and the network is then not initialised at all.
    AdsWithoutUnits() : AdsFlow([](SceneSetup& s) { s.config = std::make_shared<VQConfig>(); }) {}
};

class AdsWithoutInterstitialWait : public AdsFlow {
protected:
    AdsWithoutInterstitialWait()
        : AdsFlow([](SceneSetup& s) {
              // Set while the scene is authored, so the wait that begins at start-up already uses
              // it.
              s.authorAds = [](AdsManager& a) { a.delayInterstitialOverride = 0.0f; };
          }) {}
};

class AdsWithConsentRules : public AdsFlow {
protected:
    AdsWithConsentRules()
        : AdsFlow([](SceneSetup& s) { s.ads.consentDialogState = sdk::ConsentDialogState::Applies; }) {}
};

}  // namespace

TEST_F(AdsFlow, StartsTheNetworkWithItsSettingsAndTheStoredConsent) {
    EXPECT_EQ(network().userId(), scene->engine.GetSystem<engine::Platform>().deviceUniqueIdentifier());
    EXPECT_FALSE(network().userId().empty());
    EXPECT_TRUE(network().IsInitialized());
    EXPECT_EQ(network().initializeCalls(), 1);
    EXPECT_EQ(network().sdkKey(), "test-sdk-key");
    EXPECT_FALSE(network().verboseLogging());
    EXPECT_EQ(network().hasUserConsent(), true);
    EXPECT_EQ(network().ageRestrictedUser(), false);
    // Each format is requested once at start-up, so the first ad can be ready before anyone asks
    // for it.
    EXPECT_EQ(network().LoadRequests("test-interstitial"), 1);
    EXPECT_EQ(network().LoadRequests("test-rewarded"), 1);
    EXPECT_EQ(network().BannerPositionOf("test-banner"), sdk::BannerPosition::BottomCenter);
    EXPECT_EQ(network().BannerPlacement("test-banner"), "MY_BANNER_PLACEMENT");
    EXPECT_TRUE(network().IsBannerVisible("test-banner")) << "shown on init by default";
    EXPECT_TRUE(scene->bannerArea->gameObject()->activeSelf());
    EXPECT_FALSE(scene->cover->gameObject()->activeSelf());
    EXPECT_GE(Events("banner_show"), 1) << "a banner load counts as a show";
}

TEST_F(AdsFlow, TheBannerHidesAndShowsWithItsArea) {
    ads().HideBanner(true);
    EXPECT_FALSE(network().IsBannerVisible("test-banner"));
    EXPECT_FALSE(scene->bannerArea->gameObject()->activeSelf());
    ads().HideBanner(false);
    EXPECT_TRUE(network().IsBannerVisible("test-banner"));
    EXPECT_TRUE(scene->bannerArea->gameObject()->activeSelf());
}

TEST_F(AdsWithoutUnits, EveryRequestIsRefusedAtOnce) {
    EXPECT_EQ(network().initializeCalls(), 0);
    int continued = 0;
    std::optional<bool> rewarded;
    // The refused caller's continuation runs before the call returns, so code that waits for it to
    // move on is not left hanging.
    EXPECT_FALSE(ads().ShowInterstitial([&] { ++continued; }));
    EXPECT_FALSE(ads().ShowInterstitial([&] { ++continued; }));
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(ads().ShowRewarded([&](bool r) { rewarded = r; }));
    EXPECT_EQ(rewarded, false);
    // Capturing starts only here, so a warning from start-up or from the requests above cannot
    // satisfy the check.
    engine::LogCapture log;
    ads().HideBanner(false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[GameUtils][CONFIG][Ads] not init"));
}

TEST_F(AdsFlow, TheFirstInterstitialRequestOfARunIsRefusedEvenWithAnAdReady) {
    // 25 s is past the 20 s interval, which leaves being the first request as the only ground for
    // refusal.
    scene->Run(25.0f);
    ASSERT_TRUE(network().IsInterstitialReady("test-interstitial"));
    int continued = 0;
    EXPECT_FALSE(ads().ShowInterstitial([&] { ++continued; }));
    EXPECT_EQ(continued, 1) << "the continuation ran at once";
    EXPECT_TRUE(ads().ShowInterstitial([&] { ++continued; }));
    // Still 1: an accepted request holds its continuation until the ad closes.
    EXPECT_EQ(continued, 1);
}

TEST_F(AdsFlow, InterstitialsWaitTheirIntervalInRealTimeAfterInitAndAfterEachClose) {
    // Uses up the first request, so the refusal after 10 s comes from the interval alone.
    EXPECT_FALSE(ads().ShowInterstitial());
    scene->Run(10.0f);
    EXPECT_FALSE(ads().ShowInterstitial()) << "within 20 s of the start";
    EXPECT_TRUE(ads().IsInterstitial(true)) << "force skips the wait";
    time().SetTimeScale(0.0f);
    // 10 s and 10.5 s add up to 20.5 s of real time, just past the interval, although game time
    // moved for only the first part.
    scene->Run(10.5f);
    EXPECT_TRUE(ads().IsInterstitial()) << "the wait also ran while game time stood still";
    time().SetTimeScale(1.0f);
    ASSERT_TRUE(ads().ShowInterstitial());
    RunUntilClosed();
    EXPECT_NEAR(ads().delayInterstitial(), 20.0f, 0.1f) << "the wait restarts when the ad closes";
    scene->Run(1.0f);
    EXPECT_FALSE(ads().ShowInterstitial());
}

TEST_F(AdsFlow, AShownInterstitialFreezesGameTimeAndPausesTheMusicUntilItCloses) {
    OpenInterstitials();
    // A scale other than 1 tells restoring the earlier value from simply resetting it to normal.
    time().SetTimeScale(0.5f);
    int continued = 0;
    ASSERT_TRUE(ads().ShowInterstitial([&] { ++continued; }));
    // The music pauses with the request itself, before any frame has brought the ad up.
    EXPECT_TRUE(scene->sound->paused());
    scene->Run(0.1f);
    ASSERT_TRUE(ads().interstitialVisible());
    EXPECT_TRUE(ads().IsInterstitialOrRewardedVisible());
    EXPECT_EQ(time().timeScale(), 0.0f);
    const double frozenAt = time().time();
    scene->Run(0.5f);
    EXPECT_EQ(time().time(), frozenAt);
    EXPECT_EQ(continued, 0);
    RunUntilClosed();
    EXPECT_FALSE(ads().interstitialVisible());
    EXPECT_EQ(time().timeScale(), 0.5f) << "the scale from before the ad comes back";
    EXPECT_FALSE(scene->sound->paused());
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(Events("interstitial_show"), 1);
    EXPECT_EQ(scene->data->GetInterstitialsNb(), 1);
    // One load at start-up and one after the close.
    EXPECT_EQ(network().LoadRequests("test-interstitial"), 2) << "the next ad is loading";
}

TEST_F(AdsFlow, ADelayedInterstitialShowsItsCoverAndWaitsInGameTime) {
    OpenInterstitials();
    // At half speed 1.5 s of game time take 3 s: past 1.5 s of real time the ad is still waiting.
    time().SetTimeScale(0.5f);
    scene->Run(kDt);
    ASSERT_TRUE(ads().ShowInterstitial({}, 1.5f));
    EXPECT_TRUE(scene->cover->gameObject()->activeSelf());
    // 2.8 s at half speed is 1.4 s of game time, still short of the 1.5 s delay; the next 0.4 s
    // adds 0.2 s and passes it.
    scene->Run(2.8f);
    EXPECT_FALSE(network().ShownAd()) << "1.4 s of game time";
    scene->Run(0.4f);
    scene->Run(kDt);
    EXPECT_TRUE(ads().interstitialVisible()) << "1.6 s of game time";
    RunUntilClosed();
    EXPECT_FALSE(scene->cover->gameObject()->activeSelf());
    EXPECT_EQ(time().timeScale(), 0.5f);
}

TEST_F(AdsFlow, AnImmediateInterstitialShowsNoCover) {
    OpenInterstitials();
    // A negative delay skips both the cover and the wait, so two frames are enough for the ad to
    // appear.
    ASSERT_TRUE(ads().ShowInterstitial({}, -1.0f));
    EXPECT_FALSE(scene->cover->gameObject()->activeSelf());
    scene->Run(kDt * 2);
    EXPECT_TRUE(ads().interstitialVisible());
}

TEST_F(AdsWithoutInterstitialWait, AnOverrideOfZeroAuthoredBeforeStartUpRemovesTheWait) {
    ASSERT_TRUE(network().IsInterstitialReady("test-interstitial"));
    EXPECT_EQ(ads().delayInterstitial(), 0.0f);
    EXPECT_FALSE(ads().ShowInterstitial()) << "the first request of a run is still refused";
    ASSERT_TRUE(ads().ShowInterstitial()) << "no wait after the start";
    RunUntilClosed();
    EXPECT_EQ(ads().delayInterstitial(), 0.0f);
    // Leaves time for the next ad to load, which is the only thing still to wait for.
    scene->Run(0.2f);
    EXPECT_TRUE(ads().ShowInterstitial()) << "no wait after a close, once the next ad has loaded";
}

// The wait already running when the override changes runs out; the override applies from the next close.
TEST_F(AdsFlow, AnOverrideOfZeroSetAfterStartUpRemovesTheWaitFromTheNextClose) {
    ads().delayInterstitialOverride = 0.0f;
    scene->Run(1.0f);
    ASSERT_TRUE(network().IsInterstitialReady("test-interstitial"));
    EXPECT_FALSE(ads().ShowInterstitial()) << "the first request is still refused";
    // The ad is ready and the first request is spent, so only the running interval can make this
    // false.
    EXPECT_FALSE(ads().IsInterstitial()) << "the wait set up at init still runs";
    scene->Run(ads().delayInterstitial() + 0.1f);
    ASSERT_TRUE(ads().ShowInterstitial());
    RunUntilClosed();
    EXPECT_EQ(ads().delayInterstitial(), 0.0f);
    scene->Run(0.2f);
    EXPECT_TRUE(ads().IsInterstitial());
}

TEST_F(AdsFlow, NoInterstitialWhileTheRatePopupIsOnScreen) {
    OpenInterstitials();
    scene->rate->onScreen = true;
    EXPECT_FALSE(ads().ShowInterstitial());
    // Force skips the interval but not the rate popup.
    EXPECT_FALSE(ads().IsInterstitial(true));
    scene->rate->onScreen = false;
    EXPECT_TRUE(ads().IsInterstitial());
}

TEST_F(AdsFlow, ARewardedAdReportsWhetherTheRewardWasEarned) {
    struct Case {
        const char* name;
        bool skip;
        bool expected;
    };
    for (const Case c : {Case{"watched to the end", false, true}, Case{"closed early", true, false}}) {
        SCOPED_TRACE(c.name);
        // Gives the rewarded ad time to reload after the previous pass.
        scene->Run(0.5f);
        ASSERT_TRUE(ads().IsRewardBasedVideo());
        std::optional<bool> result;
        ASSERT_TRUE(ads().ShowRewarded([&](bool r) { result = r; }));
        EXPECT_TRUE(scene->sound->paused());
        scene->Run(0.1f);
        ASSERT_TRUE(ads().rewardedVisible());
        EXPECT_EQ(time().timeScale(), 0.0f);
        // Closes the ad before its end, so the callback must still come, but with false.
        if (c.skip) network().Skip();
        RunUntilClosed();
        EXPECT_EQ(result, c.expected);
        EXPECT_EQ(time().timeScale(), 1.0f);
        EXPECT_FALSE(scene->sound->paused());
    }
    // The ad closed early counts as well: two shows, two in the player's data, and one attribution
    // event that is sent on the second.
    EXPECT_EQ(Events("rewarded_show"), 2);
    EXPECT_EQ(scene->data->GetRewardedsNb(), 2);
    EXPECT_EQ(scene->attribution->events, std::vector<std::string>{"2_rewardeds_watched"});
}

TEST_F(AdsFlow, ARewardedRequestWithNoAdReadyAnswersFalseAtOnce) {
    // The ad loaded at start-up is unaffected and can still be shown once; it is the reloads after
    // it that fail.
    network().FailNextLoads(100);
    ASSERT_TRUE(ads().ShowRewarded({}));
    RunUntilClosed();
    // 3 s includes the retry that follows 2 s after a failed load, and that one fails too.
    scene->Run(3.0f);
    ASSERT_FALSE(ads().IsRewardBasedVideo()) << "every reload fails";
    std::optional<bool> result;
    EXPECT_FALSE(ads().ShowRewarded([&](bool r) { result = r; }));
    EXPECT_EQ(result, false) << "before ShowRewarded returned";
    EXPECT_FALSE(scene->sound->paused());
}

TEST_F(AdsFlow, ASecondRewardedRequestWhileOneIsUpKeepsTheFirstCallback) {
    std::optional<bool> first, second;
    ASSERT_TRUE(ads().ShowRewarded([&](bool r) { first = r; }));
    scene->Run(0.1f);
    // The refused caller hears false at once, while the first callback stays in place and receives
    // true when its ad has been watched to the end.
    EXPECT_FALSE(ads().ShowRewarded([&](bool r) { second = r; }));
    EXPECT_EQ(second, false);
    RunUntilClosed();
    EXPECT_EQ(first, true);
}

TEST_F(AdsFlow, AFailedLoadIsRetriedTwoSecondsOfGameTimeLater) {
    OpenInterstitials();
    ASSERT_TRUE(ads().ShowInterstitial());
    // Set once the ad has been requested, so the failure hits the reload that follows the close.
    network().FailNextLoads(1);
    RunUntilClosed();
    const int afterClose = network().LoadRequests("test-interstitial");
    scene->Run(0.5f);
    EXPECT_EQ(network().LoadRequests("test-interstitial"), afterClose);
    // 0.5 s and 2.0 s make 2.5 s, past the 2 s retry delay but too short for a second retry, hence
    // exactly one more request.
    scene->Run(2.0f);
    EXPECT_EQ(network().LoadRequests("test-interstitial"), afterClose + 1);
}

TEST_F(AdsFlow, AnInterstitialThatFailsToDisplayStillReleasesItsCaller) {
    OpenInterstitials();
    network().FailNextDisplay();
    int continued = 0;
    // The request is accepted because an ad is loaded; the failure comes only after the 0.5 s
    // delay. By then the cover is up and the music is paused, and both must be undone without a
    // close event.
    ASSERT_TRUE(ads().ShowInterstitial([&] { ++continued; }, 0.5f));
    scene->Run(1.0f);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(scene->sound->paused());
    EXPECT_FALSE(scene->cover->gameObject()->activeSelf());
    EXPECT_EQ(time().timeScale(), 1.0f);
    EXPECT_FALSE(ads().interstitialVisible());
    scene->Run(0.5f);
    EXPECT_TRUE(network().IsInterstitialReady("test-interstitial")) << "reloaded at once";
}

TEST_F(AdsFlow, ARewardedAdThatFailsToDisplayAnswersFalse) {
    network().FailNextDisplay();
    std::optional<bool> result;
    ASSERT_TRUE(ads().ShowRewarded([&](bool r) { result = r; }));
    scene->Run(0.1f);
    EXPECT_EQ(result, false);
    EXPECT_FALSE(scene->sound->paused());
    // An ad that never appeared must not count towards the player's rewarded total.
    EXPECT_EQ(scene->data->GetRewardedsNb(), 0);
}

TEST_F(AdsFlow, PaidImpressionsLandInTheSessionListOfTheirFormat) {
    OpenInterstitials();
    ASSERT_TRUE(ads().ShowInterstitial());
    RunUntilClosed();
    ASSERT_TRUE(ads().ShowRewarded({}));
    RunUntilClosed();
    const SessionData& session = scene->analytics->GetSession();
    // One entry in each list shows that an impression is neither recorded twice nor filed under
    // the other format.
    ASSERT_EQ(session.ads_interstitial.size(), 1u);
    ASSERT_EQ(session.ads_rewarded.size(), 1u);
    const AdData& record = session.ads_interstitial[0];
    EXPECT_EQ(record.ad_unit_id, NullableString("test-interstitial"));
    EXPECT_EQ(record.country_code, NullableString("US"));
    EXPECT_GT(record.revenue, 0.0f);
    EXPECT_TRUE(record.network_name.HasValue());
    EXPECT_TRUE(record.creative_id.HasValue());
}

TEST_F(AdsFlow, DisplayGdprOutsideTheConsentRulesOpensOnlyThePrivacyPage) {
    ads().DisplayGDPR();
    // The page is opened through the recorded xdg-open command, so no real browser starts during
    // the test.
    EXPECT_EQ(scene->browserCalls,
              (std::vector<std::vector<std::string>>{{"xdg-open", "https://privacy.test/policy"}}));
    EXPECT_FALSE(scene->gdpr->open());
    EXPECT_TRUE(network().IsBannerVisible("test-banner"));
}

TEST_F(AdsWithConsentRules, DisplayGdprOpensTheConsentScreenAndPassesTheNewConsentOnClose) {
    ads().DisplayGDPR();
    ASSERT_TRUE(scene->gdpr->open());
    EXPECT_FALSE(network().IsBannerVisible("test-banner")) << "the banner makes room for the screen";
    // Changes only the stored choice. The network started with consent granted, so the false below
    // shows that closing the screen passes the new value on.
    scene->data->SetGdprAds(false);
    scene->gdpr->Close();
    EXPECT_TRUE(scene->browserCalls.empty());
    EXPECT_EQ(network().hasUserConsent(), false);
    EXPECT_TRUE(network().IsBannerVisible("test-banner"));
}
