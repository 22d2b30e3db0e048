/*
 * Drives the local ad SDK through start-up, loading, showing, skipping, clicking and banner
 * refresh, and checks the callbacks in order. Handlers write short names to the shared journal and
 * keep revenue records and display error codes beside it. An ad unit must be loaded after start-up
 * and before it is shown, and showing uses the ad up, so another show needs another load. Times
 * are real seconds in steps of 0.1, and results arrive on a later frame than the request. The
 * failure-rate tests use a mediation object of their own and call Update by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/log/Log.h"
#include "tests/sdk/SdkFixture.h"

using namespace sdk::test;

namespace {

using sdk::AdErrorCode;
using sdk::AdFormat;
using sdk::AdInfo;
using ::testing::ElementsAre;

const std::string kInter = "inter-unit";
const std::string kRewarded = "rewarded-unit";
const std::string kBanner = "banner-unit";

class AdMediationTest : public SdkFixture {
protected:
    sdk::LocalAdMediation& ads = host.localAdMediation();
    // The journal stores just event names; these two keep the contents. LoadReady does not clear
    // them, so they span a whole test.
    std::vector<AdInfo> revenue;
    std::vector<AdErrorCode> displayErrors;

    void SetUp() override {
        // The delays are multiples of the 0.1 s step, so a test can stop one step short of an
        // event and then step onto it. Many of the Run lengths below are worked out from these
        // values and must change with them.
        sdk::LocalAdSettings s;
        s.initDelay = 0.5;
        s.loadDelay = 1.0;
        s.interstitialRunTime = 2.0;
        s.rewardedRunTime = 3.0;
        s.bannerRefreshInterval = 10.0;
        ads.SetSettings(s);
        Listen(ads.interstitial, "inter");
        Listen(ads.rewarded, "rewarded");
        ads.rewarded.onReceivedReward.Subscribe(
            [this](const std::string&, const sdk::AdReward& r, const AdInfo&) {
                // The reward's label is joined to the name, so a reward labelled "reward" reads
                // "rewarded:reward reward" in the journal.
                Note("rewarded:reward " + r.label);
            });
        ads.banner.onLoaded.Subscribe([this](const std::string&, const AdInfo&) { Note("banner:loaded"); });
        ads.banner.onLoadFailed.Subscribe(
            [this](const std::string&, const sdk::AdError&) { Note("banner:loadFailed"); });
        ads.banner.onClicked.Subscribe([this](const std::string&, const AdInfo&) { Note("banner:clicked"); });
        ads.banner.onRevenuePaid.Subscribe([this](const std::string&, const AdInfo& info) {
            Note("banner:revenue");
            revenue.push_back(info);
        });
    }

    // Both full-screen formats have the same set of events, so one function subscribes to either.
    // The name is captured by value because the handlers are called long after this function has
    // returned.
    void Listen(sdk::FullscreenAdEvents& events, std::string name) {
        events.onLoaded.Subscribe(
            [this, name](const std::string&, const AdInfo&) { Note(name + ":loaded"); });
        events.onLoadFailed.Subscribe(
            [this, name](const std::string&, const sdk::AdError&) { Note(name + ":loadFailed"); });
        events.onDisplayFailed.Subscribe(
            [this, name](const std::string&, const sdk::AdError& e, const AdInfo&) {
                Note(name + ":displayFailed");
                displayErrors.push_back(e.code);
            });
        events.onDisplayed.Subscribe(
            [this, name](const std::string&, const AdInfo&) { Note(name + ":displayed"); });
        events.onHidden.Subscribe(
            [this, name](const std::string&, const AdInfo&) { Note(name + ":hidden"); });
        events.onClicked.Subscribe(
            [this, name](const std::string&, const AdInfo&) { Note(name + ":clicked"); });
        events.onRevenuePaid.Subscribe([this, name](const std::string&, const AdInfo& info) {
            Note(name + ":revenue");
            revenue.push_back(info);
        });
    }

    void Initialise() {
        ads.InitializeSdk();
        // Equal to initDelay, so start-up completes on the last of these frames.
        Run(0.5);
        ASSERT_TRUE(ads.IsInitialized());
    }
    void LoadReady(const std::string& unit, AdFormat format) {
        format == AdFormat::Rewarded ? ads.LoadRewardedAd(unit) : ads.LoadInterstitial(unit);
        // Equal to loadDelay. The journal is then emptied, earlier entries included, so tests that
        // use this helper do not list the loaded event. It does not check that the load succeeded.
        Run(1.0);
        journal.clear();
    }
};

TEST_F(AdMediationTest, InitialisesOnceAfterItsDelayWithTheConfiguredRecord) {
    // Starts from the settings made in SetUp, so the delays stay as the timings below expect.
    sdk::LocalAdSettings s = ads.settings();
    s.consentDialogState = sdk::ConsentDialogState::Applies;
    s.countryCode = "FR";
    ads.SetSettings(s);
    std::vector<sdk::SdkConfiguration> received;
    ads.onSdkInitialized.Subscribe([&](const sdk::SdkConfiguration& c) { received.push_back(c); });

    ads.InitializeSdk();
    EXPECT_TRUE(received.empty()) << "never inside the call";
    Run(0.4);
    EXPECT_TRUE(received.empty());
    Run(0.1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].consentDialogState, sdk::ConsentDialogState::Applies);
    EXPECT_EQ(received[0].countryCode, "FR");
    EXPECT_EQ(ads.GetSdkConfiguration().countryCode, "FR");

    // A repeated call is counted but starts nothing: no second callback arrives, even after twice
    // the delay.
    ads.InitializeSdk();
    Run(1.0);
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(ads.initializeCalls(), 2);
}

TEST_F(AdMediationTest, RecordsStartUpCallsAndConsentFlags) {
    // Consent is an optional value: empty means it was never set, which is different from false.
    // The comparison with false further down therefore also proves that a value is present.
    EXPECT_FALSE(ads.hasUserConsent().has_value());
    ads.SetSdkKey("key-1");
    ads.SetUserId("device-7");
    ads.SetVerboseLogging(true);
    ads.SetHasUserConsent(false);
    ads.SetDoNotSell(true);
    ads.SetIsAgeRestrictedUser(false);
    ads.ShowMediationDebugger();
    EXPECT_EQ(ads.sdkKey(), "key-1");
    EXPECT_EQ(ads.userId(), "device-7");
    EXPECT_TRUE(ads.verboseLogging());
    EXPECT_EQ(ads.hasUserConsent(), false);
    EXPECT_EQ(ads.doNotSell(), true);
    EXPECT_EQ(ads.ageRestrictedUser(), false);
    EXPECT_EQ(ads.mediationDebuggerOpened(), 1);
}

TEST_F(AdMediationTest, InterstitialLoadsShowsRunsOnRealTimeAndHides) {
    Initialise();
    ads.LoadInterstitial(kInter);
    EXPECT_FALSE(ads.IsInterstitialReady(kInter));
    Run(0.9);
    EXPECT_TRUE(journal.empty());
    Run(0.1);
    EXPECT_THAT(journal, ElementsAre("inter:loaded"));
    EXPECT_TRUE(ads.IsInterstitialReady(kInter));

    // Game time is frozen while the ad shows; the ad's own clock is real time.
    engine.time().SetTimeScale(0.0f);
    ads.ShowInterstitial(kInter, "menu");
    EXPECT_FALSE(ads.IsInterstitialReady(kInter)) << "the request uses the ad up";
    EXPECT_THAT(journal, ElementsAre("inter:loaded")) << "display is reported from the next frame";
    Frame();
    EXPECT_THAT(journal, ElementsAre("inter:loaded", "inter:displayed", "inter:revenue"));
    ASSERT_TRUE(ads.ShownAd().has_value());
    // The ad went up on the frame before, so 1.9 s leaves it one step short of its 2 s run time
    // and the next step hides it.
    Run(1.9);
    EXPECT_TRUE(ads.ShownAd().has_value());
    Run(0.1);
    EXPECT_THAT(journal, ElementsAre("inter:loaded", "inter:displayed", "inter:revenue", "inter:hidden"));
    EXPECT_FALSE(ads.ShownAd().has_value());
}

TEST_F(AdMediationTest, RevenueRecordIsPlausible) {
    Initialise();
    LoadReady(kInter, AdFormat::Interstitial);
    ads.ShowInterstitial(kInter, "results");
    Frame();
    ASSERT_EQ(revenue.size(), 1u);
    const AdInfo& info = revenue[0];
    EXPECT_EQ(info.adUnitIdentifier, kInter);
    EXPECT_EQ(info.format, AdFormat::Interstitial);
    EXPECT_EQ(info.placement, "results");
    const auto& names = ads.settings().networkNames;
    // Network and amount are picked by the SDK, so the test checks that they come from the
    // configured list and range, not one fixed value.
    EXPECT_NE(std::find(names.begin(), names.end(), info.networkName), names.end());
    EXPECT_FALSE(info.networkPlacement.empty());
    EXPECT_FALSE(info.creativeIdentifier.empty());
    EXPECT_GE(info.revenue, ads.settings().interstitialRevenue.min);
    EXPECT_LE(info.revenue, ads.settings().interstitialRevenue.max);
}

TEST_F(AdMediationTest, RewardedAdThatRanToItsEndRewardsBeforeHiding) {
    Initialise();
    LoadReady(kRewarded, AdFormat::Rewarded);
    ads.ShowRewardedAd(kRewarded, "");
    // One 0.1 s frame puts the ad on screen and the other 3 s are its full run time. The reward
    // has to come before hidden, so a handler for hidden can already know whether it was earned.
    Run(3.1);
    EXPECT_THAT(journal, ElementsAre("rewarded:displayed", "rewarded:revenue", "rewarded:reward reward",
                                     "rewarded:hidden"));
}

TEST_F(AdMediationTest, SkippedRewardedAdHidesWithoutReward) {
    Initialise();
    LoadReady(kRewarded, AdFormat::Rewarded);
    EXPECT_FALSE(ads.Skip()) << "nothing on screen yet";
    ads.ShowRewardedAd(kRewarded, "");
    Run(1.0);
    ASSERT_TRUE(ads.Skip());
    Frame();
    EXPECT_THAT(journal, ElementsAre("rewarded:displayed", "rewarded:revenue", "rewarded:hidden"));
    // Runs well past the 3 s the ad would have lasted, to show that its normal end does not report
    // hidden a second time.
    Run(5.0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "rewarded:hidden"), 1);
}

TEST_F(AdMediationTest, ShowRequestsThatCannotDisplayFailOnTheNextFrame) {
    Initialise();
    // Nothing is loaded yet, which gives the NotReady error. Its code survives the LoadReady calls
    // below because those empty the journal alone.
    ads.ShowInterstitial(kInter, "");
    Frame();
    LoadReady(kInter, AdFormat::Interstitial);
    LoadReady(kRewarded, AdFormat::Rewarded);
    ads.ShowInterstitial(kInter, "");
    // Requested before any frame has run, when the interstitial is not yet on screen. The accepted
    // request already blocks other full-screen ads, so this one is refused and its loaded ad is
    // kept.
    ads.ShowRewardedAd(kRewarded, "");
    Frame();
    EXPECT_THAT(displayErrors, ElementsAre(AdErrorCode::NotReady, AdErrorCode::FullscreenAdAlreadyShowing));
    EXPECT_TRUE(ads.IsRewardedAdReady(kRewarded)) << "a refused request does not use the ad up";
}

TEST_F(AdMediationTest, ForcedDisplayFailureUsesTheAdUpAndNeverShows) {
    Initialise();
    LoadReady(kInter, AdFormat::Interstitial);
    ads.FailNextDisplay();
    ads.ShowInterstitial(kInter, "");
    // Longer than the interstitial's 2 s run time, so a late displayed or hidden event would show
    // up in the journal.
    Run(3.0);
    EXPECT_THAT(journal, ElementsAre("inter:displayFailed"));
    EXPECT_THAT(displayErrors, ElementsAre(AdErrorCode::DisplayFailed));
    EXPECT_FALSE(ads.IsInterstitialReady(kInter));
    // Only the next display fails.
    LoadReady(kInter, AdFormat::Interstitial);
    // The failed display used up the first ad, hence the new load just before. The forced failure
    // has been spent too, so this one shows normally.
    ads.ShowInterstitial(kInter, "");
    Frame();
    EXPECT_THAT(journal, ElementsAre("inter:displayed", "inter:revenue"));
}

TEST_F(AdMediationTest, LoadsBeforeStartUpOrForcedToFailReportLoadFailed) {
    std::vector<AdErrorCode> codes;
    ads.interstitial.onLoadFailed.Subscribe(
        [&](const std::string&, const sdk::AdError& e) { codes.push_back(e.code); });
    // Start-up has not begun, so this load ends in NotInitialized. It is not held back until the
    // SDK is ready.
    ads.LoadInterstitial(kInter);
    Run(1.0);
    Initialise();
    // Covers one load: the next ends in NoFill and the one after that succeeds.
    ads.FailNextLoads(1);
    ads.LoadInterstitial(kInter);
    Run(1.0);
    ads.LoadInterstitial(kInter);
    Run(1.0);
    EXPECT_THAT(codes, ElementsAre(AdErrorCode::NotInitialized, AdErrorCode::NoFill));
    EXPECT_TRUE(ads.IsInterstitialReady(kInter));
}

TEST_F(AdMediationTest, LoadWhileLoadingOrReadyIsIgnored) {
    Initialise();
    ads.LoadInterstitial(kInter);
    ads.LoadInterstitial(kInter);
    Run(1.0);
    ads.LoadInterstitial(kInter);
    Run(1.0);
    EXPECT_THAT(journal, ElementsAre("inter:loaded"));
    // The second request came during loading and the third when an ad was ready. Neither produced
    // an event, but all three are counted as requests.
    EXPECT_EQ(ads.LoadRequests(kInter), 3);
}

// The outcome of each load under a failure rate, for a seed.
std::vector<bool> LoadOutcomes(uint64_t seed, double rate, int loads) {
    sdk::LocalAdMediation ads;
    sdk::LocalAdSettings s;
    s.seed = seed;
    // With both delays at zero, one Update is enough for start-up or for a load to finish.
    s.initDelay = 0.0;
    s.loadDelay = 0.0;
    s.loadFailureRate = rate;
    ads.SetSettings(s);
    ads.InitializeSdk();
    ads.Update(0.1);
    std::vector<bool> outcomes;
    ads.interstitial.onLoaded.Subscribe([&](const std::string&, const AdInfo&) { outcomes.push_back(true); });
    ads.interstitial.onLoadFailed.Subscribe(
        [&](const std::string&, const sdk::AdError&) { outcomes.push_back(false); });
    for (int i = 0; i < loads; ++i) {
        ads.LoadInterstitial(kInter);
        ads.Update(0.1);
        // A load is ignored while an ad is ready, so a successful one has to be used up. Show and
        // Update put it on screen, Skip and Update take it off; without this the later loads would
        // report nothing and the list would come out short.
        if (ads.IsInterstitialReady(kInter)) {
            ads.ShowInterstitial(kInter, "");
            ads.Update(0.1);
            ads.Skip();
            ads.Update(0.1);
        }
    }
    return outcomes;
}

TEST(AdMediationFailureRate, SameSeedGivesTheSameLoadOutcomes) {
    const auto a = LoadOutcomes(42, 0.5, 40);
    ASSERT_EQ(a.size(), 40u);
    EXPECT_EQ(a, LoadOutcomes(42, 0.5, 40));
    // Guards against a generator that ignores its seed. Two seeds could in principle give equal
    // lists, but the outcome is fixed for these two.
    EXPECT_NE(a, LoadOutcomes(43, 0.5, 40));
    const auto successes = std::count(a.begin(), a.end(), true);
    // At a rate of 0.5 about 20 of 40 loads should succeed. Any count from 9 to 31 passes, which
    // catches a rate that is badly off without asking for an exact split.
    EXPECT_GT(successes, 8);
    EXPECT_LT(successes, 32);
}

TEST(AdMediationFailureRate, RateBoundsAreExact) {
    const auto never = LoadOutcomes(7, 0.0, 30);
    const auto always = LoadOutcomes(7, 1.0, 30);
    // A rate of 0 must never fail and a rate of 1 must always fail, so a random draw that lands on
    // the edge of its range must not tip the result either way.
    EXPECT_EQ(std::count(never.begin(), never.end(), true), 30);
    EXPECT_EQ(std::count(always.begin(), always.end(), false), 30);
}

TEST_F(AdMediationTest, ClicksOnAFullScreenAdAreReported) {
    sdk::LocalAdSettings s = ads.settings();
    // Makes the simulated click certain. It comes halfway through the 2 s ad, so there is none at
    // 0.9 s and one at 1.1 s.
    s.clickRate = 1.0;
    ads.SetSettings(s);
    Initialise();
    LoadReady(kInter, AdFormat::Interstitial);
    ads.ShowInterstitial(kInter, "");
    Frame();
    Run(0.9);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "inter:clicked"), 0);
    Run(0.2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "inter:clicked"), 1)
        << "the simulated player, halfway";
    // A click made by the test is added to the simulated one and is reported on the next frame.
    // After 2 s more the ad has ended, and clicking it returns false.
    EXPECT_TRUE(ads.ClickShownAd());
    Frame();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "inter:clicked"), 2);
    Run(2.0);
    EXPECT_FALSE(ads.ClickShownAd());
}

TEST_F(AdMediationTest, BannerLoadsPaysOnceShownAndRefreshesOnlyWhileShown) {
    ads.CreateBanner(kBanner, sdk::BannerPosition::BottomCenter);
    Run(1.0);
    EXPECT_THAT(journal, ElementsAre("banner:loadFailed")) << "created before start-up";
    journal.clear();
    Initialise();
    // The load failed about 1 s into the test, so the retry starts at about 11 s and is done at 12
    // s. The runs so far add up to 12.5 s: 1, then 0.5 for start-up, then 11.
    Run(11.0);  // the failed banner retries on its own, one interval after failing
    EXPECT_THAT(journal, ElementsAre("banner:loaded"));
    ads.SetBannerPlacement(kBanner, "MY_BANNER_PLACEMENT");
    EXPECT_EQ(ads.BannerPositionOf(kBanner), sdk::BannerPosition::BottomCenter);

    // Three refresh intervals pass while the banner is loaded but not shown, with no new load.
    Run(30.0);
    EXPECT_THAT(journal, ElementsAre("banner:loaded")) << "a hidden banner does not refresh";
    ads.ShowBanner(kBanner);
    Frame();
    EXPECT_THAT(journal, ElementsAre("banner:loaded", "banner:revenue"));
    // Hiding and showing again brings back the same creative, which has already been paid for, so
    // no second revenue event follows.
    ads.HideBanner(kBanner);
    ads.ShowBanner(kBanner);
    Frame();
    EXPECT_EQ(revenue.size(), 1u) << "one impression per creative";
    Run(9.8);
    EXPECT_EQ(revenue.size(), 1u);
    // Since it was first shown, 0.1 + 0.1 + 9.8 + 1.2 = 11.2 s have passed. That covers the 10 s
    // interval and the 1 s load, and the new creative pays at once because the banner is visible.
    Run(1.2);
    EXPECT_THAT(journal, ElementsAre("banner:loaded", "banner:revenue", "banner:loaded", "banner:revenue"));
    EXPECT_EQ(revenue.back().placement, "MY_BANNER_PLACEMENT");
    EXPECT_EQ(revenue.back().format, AdFormat::Banner);

    EXPECT_TRUE(ads.ClickBanner(kBanner));
    Frame();
    EXPECT_EQ(journal.back(), "banner:clicked");
    ads.HideBanner(kBanner);
    // A hidden banner still exists but cannot be clicked.
    EXPECT_FALSE(ads.ClickBanner(kBanner));
    EXPECT_FALSE(ads.IsBannerVisible(kBanner));
}

TEST_F(AdMediationTest, BannerCallsBeforeCreationChangeNothing) {
    engine::LogCapture log;
    // Showing does not create the banner. The three calls together log a single warning, and the
    // click simply returns false.
    ads.ShowBanner(kBanner);
    EXPECT_FALSE(ads.IsBannerCreated(kBanner));
    EXPECT_FALSE(ads.ClickBanner(kBanner));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u);
}

}  // namespace
