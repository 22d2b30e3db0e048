/*
 * Covers the social SDK, the rate popup and haptics, which share little beyond their small size.
 * The social and popup tests step the engine because start-up, visibility callbacks and the
 * popup's own closing happen as frames pass, while showing and answering a popup take effect at
 * once. The haptics test needs no engine and just reads back what was recorded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/sdk/SdkFixture.h"

using namespace sdk::test;

namespace {

using ::testing::ElementsAre;

class SocialTest : public SdkFixture {
protected:
    sdk::LocalSocialSdk& social = host.localSocial();
};

TEST_F(SocialTest, InitialisesFromTheFrameAfterItsDelayAndActivates) {
    social.SetSettings(sdk::LocalSocialSettings{0.3, true});
    int initialised = 0;
    social.Init([&] { ++initialised; }, nullptr);
    // Activation before start-up is complete is dropped and counted, not kept for later. That is
    // why the totals at the end are one activation and one dropped.
    social.ActivateApp();
    EXPECT_EQ(initialised, 0);
    Run(0.3);
    EXPECT_EQ(initialised, 1);
    EXPECT_TRUE(social.IsInitialized());
    social.ActivateApp();
    EXPECT_EQ(social.activations(), 1);
    EXPECT_EQ(social.droppedActivations(), 1);
}

TEST_F(SocialTest, FailedStartUpStillCallsBackButStaysUninitialised) {
    social.SetSettings(sdk::LocalSocialSettings{0.1, false});
    // Starts as true so that the test also fails if the callback is never called.
    bool initialisedInside = true;
    social.Init([&] { initialisedInside = social.IsInitialized(); }, nullptr);
    Run(0.5);
    EXPECT_FALSE(initialisedInside);
    social.ActivateApp();
    EXPECT_EQ(social.activations(), 0);
}

TEST_F(SocialTest, CoveringTheGameCallsTheVisibilityCallback) {
    std::vector<bool> shown;
    social.Init(nullptr, [&](bool s) { shown.push_back(s); });
    social.SetGameShown(false);
    social.SetGameShown(true);
    // Visibility changes wait for the next frame, and both are then delivered in order; the quick
    // hide and show do not cancel each other out.
    EXPECT_TRUE(shown.empty());
    Frame();
    EXPECT_THAT(shown, ElementsAre(false, true));
}

class RatePopupTest : public SdkFixture {
protected:
    sdk::LocalRatePopup& rate = host.localRatePopup();
};

TEST_F(RatePopupTest, ShowsOnlyWhenTheDisplayConditionHolds) {
    rate.SetConditionsMet(false);
    rate.Show();
    EXPECT_FALSE(rate.IsShowing());
    rate.ForceShow();
    EXPECT_TRUE(rate.IsShowing());
    rate.Answer(sdk::RateAnswer::Later);
    rate.SetConditionsMet(true);
    rate.Show();
    EXPECT_TRUE(rate.IsShowing());
    EXPECT_EQ(rate.timesShown(), 2);
    // Requests include the refused one: Show, ForceShow, Show makes three, of which two opened the
    // popup.
    EXPECT_EQ(rate.showRequests(), 3);
}

TEST_F(RatePopupTest, AnsweredForGoodItOnlyShowsWhenForced) {
    const struct {
        sdk::RateAnswer answer;
        bool showsAgain;
    } cases[] = {
        {sdk::RateAnswer::Later, true}, {sdk::RateAnswer::Rate, false}, {sdk::RateAnswer::Never, false}};
    for (const auto& c : cases) {
        // A fresh popup for each case, because Rate and Never are remembered and would affect the
        // next one.
        sdk::LocalRatePopup popup;
        popup.storeIds().androidAppId = "com.example.game";
        popup.Show();
        ASSERT_TRUE(popup.Answer(c.answer));
        popup.Show();
        EXPECT_EQ(popup.IsShowing(), c.showsAgain) << static_cast<int>(c.answer);
        EXPECT_EQ(popup.openedStoreId(), c.answer == sdk::RateAnswer::Rate ? "com.example.game" : "");
        // Closes the popup that Show reopened in the Later case, so the check after ForceShow
        // proves a new opening. In the other two cases nothing is open and the answer has no
        // effect.
        popup.Answer(sdk::RateAnswer::Later);
        popup.ForceShow();
        EXPECT_TRUE(popup.IsShowing());
    }
}

TEST_F(RatePopupTest, AnUnansweredPopupClosesByItselfOnRealTime) {
    rate.SetSettings(sdk::LocalRateSettings{2.0});
    // With game time frozen, the 2 s limit can be reached only on real time: still open after 1.9
    // s, closed 0.1 s later.
    engine.time().SetTimeScale(0.0f);
    rate.Show();
    Run(1.9);
    EXPECT_TRUE(rate.IsShowing());
    Run(0.1);
    EXPECT_FALSE(rate.IsShowing());
    EXPECT_FALSE(rate.Answer(sdk::RateAnswer::Rate));
}

TEST(LocalHaptics, RecordsPresetsInOrderUnderDistinctNames) {
    sdk::LocalHaptics haptics;
    haptics.Play(sdk::HapticPreset::HeavyImpact);
    haptics.Play(sdk::HapticPreset::Selection);
    EXPECT_THAT(haptics.played(), ElementsAre(sdk::HapticPreset::HeavyImpact, sdk::HapticPreset::Selection));
    std::set<std::string> names;
    // Walks the presets by number from 0 to SoftImpact. The set drops repeats, so two presets with
    // one name would bring the size below 9.
    for (int p = 0; p <= static_cast<int>(sdk::HapticPreset::SoftImpact); ++p)
        names.insert(sdk::HapticPresetName(static_cast<sdk::HapticPreset>(p)));
    EXPECT_EQ(names.size(), 9u);
    EXPECT_EQ(names.count(""), 0u);
}

}  // namespace
