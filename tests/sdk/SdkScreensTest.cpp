/*
 * Checks the screens drawn over the game for ads, the banner and the rate popup: where their
 * buttons lie, which pointer events they keep from the game, and what a tap does. Each test brings
 * something up through the local SDKs, asks SdkScreens for a target's rectangle and sends presses
 * and releases at points derived from it. The screens read what is showing from the engine's SDKs,
 * so the ad or popup must be up before a rectangle means anything. Ad clicks and closing reach the
 * test a frame later, which is why a Frame call often follows a tap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/SdkScreens.h"
#include "tests/sdk/SdkFixture.h"

namespace {

using Target = sdk::SdkScreens::Target;

class SdkScreensTest : public sdk::test::SdkFixture {
protected:
    sdk::LocalAdMediation& ads = host.localAdMediation();
    sdk::SdkScreens screens;

    // Loads requested before start-up has finished are reported as failed, so a second passes
    // before any test asks for an ad.
    void SetUp() override {
        ads.InitializeSdk();
        Run(1.0);
        ads.banner.onClicked.Subscribe(
            [this](const std::string&, const sdk::AdInfo&) { Note("banner:clicked"); });
        ads.interstitial.onClicked.Subscribe(
            [this](const std::string&, const sdk::AdInfo&) { Note("ad:clicked"); });
    }
    // Loads an ad, gives it 2 s to arrive, requests it, and steps one more frame because display
    // happens on the frame after the request. The assertion at the end leaves just this helper on
    // failure; the calling test carries on.
    void Show(sdk::AdFormat format) {
        if (format == sdk::AdFormat::Rewarded) {
            ads.LoadRewardedAd("rewarded");
            Run(2.0);
            ads.ShowRewardedAd("rewarded", "results");
        } else {
            ads.LoadInterstitial("inter");
            Run(2.0);
            ads.ShowInterstitial("inter", "play");
        }
        Frame();
        ASSERT_TRUE(ads.ShownAd());
    }
    void ShowBanner() {
        ads.CreateBanner("banner", sdk::BannerPosition::BottomCenter);
        ads.ShowBanner("banner");
        Run(2.0);
        ASSERT_TRUE(ads.IsBannerLoaded("banner"));
    }
    // A press and a release; true when the screens took both.
    bool Tap(engine::Vector2 down, engine::Vector2 up) {
        // The press result is stored first and the release is sent whatever it was. Testing `took`
        // before calling PointerUp would skip the release when the press was not taken.
        const bool took = screens.PointerDown(engine, down);
        return screens.PointerUp(engine, up) && took;
    }
    engine::Rect Rect(Target t) { return screens.RectOf(engine, t); }
    bool Inside(const engine::Rect& r) {
        const auto& s = engine.screen();
        // An absent target has a rectangle of zero width. Without the width test, an empty
        // rectangle at the origin would count as being inside the screen.
        return r.width > 0.0f && r.x >= 0.0f && r.y >= 0.0f && r.xMax() <= s.width && r.yMax() <= s.height;
    }
};

TEST_F(SdkScreensTest, AFullScreenAdShowsItsOwnButtonAtTheTopRightOnEveryScreen) {
    const struct {
        sdk::AdFormat format;
        Target button;
        Target absent;
    } formats[] = {{sdk::AdFormat::Interstitial, Target::CloseAd, Target::SkipAd},
                   {sdk::AdFormat::Rewarded, Target::SkipAd, Target::CloseAd}};
    for (const auto& a : formats) {
        Show(a.format);
        for (const auto& [w, h] : {std::pair{1248, 2688}, std::pair{480, 1034}, std::pair{1080, 2340}}) {
            engine.screen().width = w;
            engine.screen().height = h;
            const engine::Rect button = Rect(a.button);
            EXPECT_TRUE(Inside(button)) << w << "x" << h;
            // The origin is at the bottom left, so a large y means near the top. At 1248x2688 the
            // button must start right of 873.6 and above 2284.8.
            EXPECT_GT(button.x, 0.7f * w) << "on the right";
            EXPECT_GT(button.y, 0.85f * h) << "at the top";
            EXPECT_EQ(Rect(a.absent).width, 0.0f);
            EXPECT_TRUE(Inside(Rect(Target::ClickAd)));
            EXPECT_EQ(screens.TargetAt(engine, button.center()), a.button);
            EXPECT_EQ(screens.TargetAt(engine, {0.5f * w, 0.5f * h}), Target::None);
            EXPECT_TRUE(screens.IsModal(engine));
        }
        // Restores the default screen size and ends the ad. The frame after Skip lets it close
        // before the loop shows the next format, as a second full-screen ad is refused while one
        // is up.
        engine.screen() = {};
        ASSERT_TRUE(ads.Skip());
        Frame();
    }
}

TEST_F(SdkScreensTest, AnAdTakesEveryPressAndActsOnlyOnAButtonPressedAndReleasedOnIt) {
    Show(sdk::AdFormat::Interstitial);
    const engine::Vector2 close = Rect(Target::CloseAd).center();
    const engine::Vector2 beside{300.0f, 1300.0f};
    // The tap result says whether the event was kept from the game, not whether a button acted.
    // All three taps here return true, though none of them closes the ad.
    EXPECT_TRUE(Tap(beside, beside)) << "the game under the ad sees nothing";
    EXPECT_TRUE(Tap(close, beside));
    EXPECT_TRUE(Tap(beside, close));
    Frame();
    EXPECT_TRUE(ads.ShownAd()) << "a press must begin and end on the button";
    EXPECT_TRUE(Tap(Rect(Target::ClickAd).center(), Rect(Target::ClickAd).center()));
    Frame();
    // The journal holds one entry, so the earlier taps beside the button caused no click either,
    // and the click itself left the ad open for the close tap that follows.
    EXPECT_EQ(journal, std::vector<std::string>{"ad:clicked"}) << "learn more clicks the ad";
    EXPECT_TRUE(Tap(close, close));
    Frame();
    EXPECT_FALSE(ads.ShownAd());
    EXPECT_FALSE(Tap(beside, beside)) << "once closed the game has the pointer again";
}

TEST_F(SdkScreensTest, TheBannerTakesOnlyThePressesOnItAndClicksOnARelease) {
    EXPECT_EQ(Rect(Target::Banner).width, 0.0f) << "no banner yet";
    ShowBanner();
    const engine::Rect banner = Rect(Target::Banner);
    EXPECT_TRUE(Inside(banner));
    EXPECT_EQ(banner.y, 0.0f) << "at the bottom";
    EXPECT_FALSE(screens.IsModal(engine));
    // Ten units above the banner's top edge, which already belongs to the game.
    const engine::Vector2 above{banner.center().x, banner.yMax() + 10.0f};
    EXPECT_FALSE(Tap(above, above));
    EXPECT_TRUE(Tap(banner.center(), banner.center()));
    Frame();
    EXPECT_EQ(journal, std::vector<std::string>{"banner:clicked"});
    // A drag from the game onto the banner stays the game's.
    EXPECT_FALSE(screens.PointerDown(engine, above));
    // The press decides who owns the whole gesture. Since it began outside the banner, the move
    // and the release over the banner are also left to the game and cause no click.
    EXPECT_FALSE(screens.PointerMove(engine, banner.center()));
    EXPECT_FALSE(screens.PointerUp(engine, banner.center()));
    ads.HideBanner("banner");
    EXPECT_EQ(Rect(Target::Banner).width, 0.0f);
}

TEST_F(SdkScreensTest, TheRatePopupCoversTheGameAndEachAnswerCloses) {
    sdk::LocalRatePopup& rate = host.localRatePopup();
    rate.SetSettings({-1.0});
    // The popup remembers a final answer, but ForceShow ignores it, so the rounds do not depend on
    // each other.
    for (Target answer : {Target::RateLater, Target::RateYes}) {
        rate.ForceShow();
        Frame();
        ASSERT_TRUE(rate.IsShowing());
        EXPECT_TRUE(screens.IsModal(engine));
        for (Target t : {Target::RateYes, Target::RateLater, Target::RateNever}) EXPECT_TRUE(Inside(Rect(t)));
        // A tap in the corner misses the buttons: it is kept from the game but does not dismiss
        // the popup.
        EXPECT_TRUE(Tap({10.0f, 10.0f}, {10.0f, 10.0f}));
        EXPECT_TRUE(rate.IsShowing());
        EXPECT_TRUE(Tap(Rect(answer).center(), Rect(answer).center()));
        // Unlike an ad, the popup closes inside the tap, with no frame needed.
        EXPECT_FALSE(rate.IsShowing());
    }
    EXPECT_EQ(rate.timesShown(), 2);
}

TEST_F(SdkScreensTest, ThePictureCoversTheScreenForAnAdAndDarkensTheHeldButton) {
    EXPECT_TRUE(screens.Picture(engine).empty()) << "nothing shown, nothing drawn";
    Show(sdk::AdFormat::Interstitial);
    const std::vector<sdk::ScreenItem> picture = screens.Picture(engine);
    ASSERT_FALSE(picture.empty());
    const engine::Rect first = picture.front().rect;
    EXPECT_EQ(picture.front().kind, sdk::ScreenItem::Kind::Panel);
    EXPECT_EQ(first.width, engine.screen().width);
    EXPECT_EQ(first.height, engine.screen().height);
    // Finds the close button's panel by its rectangle, because items carry no target. ADD_FAILURE
    // does not leave the lambda, so a default colour is returned to let the test go on.
    const auto closePanel = [&](const std::vector<sdk::ScreenItem>& items) {
        for (const sdk::ScreenItem& item : items)
            if (item.kind == sdk::ScreenItem::Kind::Panel && item.rect == Rect(Target::CloseAd))
                return item.color;
        ADD_FAILURE() << "no close button drawn";
        return engine::Color();
    };
    const engine::Color normal = closePanel(picture);
    // Pressed and not released, so the second picture is taken with the button held. Comparing the
    // red channel is enough to see it darken.
    screens.PointerDown(engine, Rect(Target::CloseAd).center());
    const engine::Color held = closePanel(screens.Picture(engine));
    EXPECT_LT(held.r, normal.r);
    EXPECT_EQ(screens.pressed(), Target::CloseAd);
    bool countdown = false;
    for (const sdk::ScreenItem& item : picture)
        countdown = countdown || item.text.rfind("Closes in ", 0) == 0;
    EXPECT_TRUE(countdown);
}

}  // namespace
