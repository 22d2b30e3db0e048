/*
 * Exercises the local Adjust and Tenjin SDK objects by calling them and reading back what they
 * recorded. The Adjust cases construct their object directly, while the Tenjin cases take it from
 * the fixture's host, so that frames stepped with Run can deliver delayed deeplink answers and ad
 * impressions. In both, calls made before the start or before an instance exists are counted as
 * dropped and not replayed later.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/sdk/SdkFixture.h"

using namespace sdk::test;

namespace {

using ::testing::ElementsAre;

TEST(LocalAdjustSdk, StartsOnceAndRecordsEveryCall) {
    sdk::LocalAdjustSdk adjust;
    adjust.TrackEvent("early");
    sdk::AdjustConfig config{"token-1", sdk::AdjustEnvironment::Production, true,
                             sdk::AdjustLogLevel::Suppress};
    adjust.Start(config);
    // This second start is still recorded, which gives two start calls, but the first
    // configuration stays active.
    adjust.Start(sdk::AdjustConfig{"token-2"});
    adjust.TrackEvent("level_10");
    EXPECT_TRUE(adjust.IsStarted());
    ASSERT_EQ(adjust.startCalls().size(), 2u);
    EXPECT_EQ(adjust.activeConfig().appToken, "token-1");
    EXPECT_EQ(adjust.activeConfig().environment, sdk::AdjustEnvironment::Production);
    EXPECT_EQ(adjust.effectiveLogLevel(), sdk::AdjustLogLevel::Suppress);
    EXPECT_THAT(adjust.trackedEvents(), ElementsAre("level_10"));
    EXPECT_EQ(adjust.droppedEvents(), 1);
}

TEST(LocalAdjustSdk, RefusesAnEmptyTokenAndSuppressingUnlessAllowed) {
    sdk::LocalAdjustSdk refused;
    refused.Start(sdk::AdjustConfig{});
    EXPECT_FALSE(refused.IsStarted());

    sdk::LocalAdjustSdk loud;
    // With the third field false, a requested Suppress ends up as Assert; the test above passes
    // true and keeps Suppress.
    loud.Start(
        sdk::AdjustConfig{"t", sdk::AdjustEnvironment::Production, false, sdk::AdjustLogLevel::Suppress});
    EXPECT_EQ(loud.effectiveLogLevel(), sdk::AdjustLogLevel::Assert);
}

class TenjinTest : public SdkFixture {
protected:
    sdk::LocalTenjinSdk& tenjin = host.localTenjin();
};

TEST_F(TenjinTest, CallsWithoutAnInstanceAreDropped) {
    tenjin.SendEvent("lost");
    tenjin.Connect();
    tenjin.OptIn();
    EXPECT_TRUE(tenjin.sentEvents().empty());
    EXPECT_EQ(tenjin.connectCalls(), 0);
    EXPECT_FALSE(tenjin.optedIn().has_value());
    EXPECT_EQ(tenjin.droppedCalls(), 3);
}

TEST_F(TenjinTest, OneInstancePerRunWithItsFirstKey) {
    tenjin.CreateInstance("KEY1");
    tenjin.CreateInstance("KEY2");
    tenjin.SetCustomerUserId("device");
    tenjin.Connect();
    tenjin.SendEvent("interstitial_10");
    tenjin.OptOut();
    EXPECT_EQ(tenjin.apiKey(), "KEY1");
    EXPECT_EQ(tenjin.createInstanceCalls(), 2);
    EXPECT_EQ(tenjin.customerUserId(), "device");
    EXPECT_EQ(tenjin.connectCalls(), 1);
    EXPECT_THAT(tenjin.sentEvents(), ElementsAre("interstitial_10"));
    // The optional equals false only when it holds a value, so this also fails if OptOut was never
    // recorded.
    EXPECT_EQ(tenjin.optedIn(), false);
}

TEST_F(TenjinTest, DeferredDeeplinkAnswerArrivesOnceFromTheFrameAfterItsDelay) {
    tenjin.SetSettings(sdk::LocalTenjinSettings{sdk::TenjinSdk::DeeplinkData{{"ad_network", "net"}}, 0.3});
    tenjin.CreateInstance("KEY");
    std::vector<sdk::TenjinSdk::DeeplinkData> answers;
    tenjin.GetDeferredDeeplink([&](const sdk::TenjinSdk::DeeplinkData& d) { answers.push_back(d); });
    EXPECT_TRUE(answers.empty());
    // 0.2 s falls short of the 0.3 s delay. The later 1.0 s brings the total to 1.2 s, long enough
    // for a repeated answer to show up as a second entry.
    Run(0.2);
    EXPECT_TRUE(answers.empty());
    Run(1.0);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].at("ad_network"), "net");
}

TEST_F(TenjinTest, WithoutAnAnswerSetTheDeeplinkCallbackNeverComes) {
    tenjin.SetSettings(sdk::LocalTenjinSettings{std::nullopt, 0.1});
    tenjin.CreateInstance("KEY");
    bool called = false;
    tenjin.GetDeferredDeeplink([&](const sdk::TenjinSdk::DeeplinkData&) { called = true; });
    Run(5.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(tenjin.deeplinkRequests(), 1);
}

TEST_F(TenjinTest, ForwardsTheAdSdkImpressionsOnceSubscribed) {
    sdk::LocalAdMediation& ads = host.localAdMediation();
    sdk::LocalAdSettings s;
    s.initDelay = 0.1;
    s.loadDelay = 0.1;
    s.interstitialRunTime = 0.5;
    ads.SetSettings(s);
    ads.InitializeSdk();
    Run(0.1);
    // The first Run covers the 0.1 s load delay, and the second outlasts the 0.5 s run time, so
    // the ad has closed before the next one loads.
    auto showOne = [&] {
        ads.LoadInterstitial("inter");
        Run(0.1);
        ads.ShowInterstitial("inter", "");
        Run(1.0);
    };
    tenjin.CreateInstance("KEY");
    showOne();
    EXPECT_TRUE(tenjin.forwardedImpressions().empty());
    tenjin.SubscribeAdImpressions();
    // Subscribing twice must not double the forwarding: the one ad shown afterwards yields one
    // impression, and the ad shown earlier is not added.
    tenjin.SubscribeAdImpressions();
    showOne();
    ASSERT_EQ(tenjin.forwardedImpressions().size(), 1u);
    EXPECT_EQ(tenjin.forwardedImpressions()[0].adUnitIdentifier, "inter");
}

}  // namespace
