/*
 * Puts the headless front end through the pointer rules of an ad over the game: without an ad the
 * game gets the press, with one the ad takes it and closes only on a full tap of its button. Each
 * Frame() lets the front end pass on its input and then steps the engine by 0.1 s, and the checks
 * read the result afterwards.
 */
#include <gtest/gtest.h>

#include "app/velquin/HeadlessFrontEnd.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "sdk/LocalSdks.h"
#include "tests/support/Frames.h"

using namespace velquin;

namespace {

struct FrontEnd : ::testing::Test {
    engine::Engine engine;
    sdk::LocalSdks& host = sdk::LocalSdks::Install(engine);
    engine::Input& input = engine.GetSystem<engine::Input>();
    HeadlessFrontEnd frontEnd{engine};

    void Frame() {
        // Comes before Step so that queued and scripted input belongs to the frame about to run.
        frontEnd.BeforeFrame();
        engine.Step(0.1f);
    }
    void Seconds(float s) {
        for (int i = engine::test::FramesFor(s, 0.1f); i > 0; --i) Frame();
    }
    void ShowInterstitial() {
        sdk::LocalAdMediation& ads = host.localAdMediation();
        ads.InitializeSdk();
        // The local ad SDK needs game time to initialize, load and show, so frames are run after
        // each call before the next one is made.
        Seconds(1.0f);
        ads.LoadInterstitial("unit");
        Seconds(1.5f);
        ads.ShowInterstitial("unit", "play");
        Seconds(0.3f);
        ASSERT_TRUE(ads.ShownAd());
    }
    // The middle of the close button, worked out from the current screen size on each call: a
    // button at x 600 and 80 wide gives 640.
    engine::Vector2 AdButton() const {
        const engine::Rect r = HeadlessFrontEnd::AdButtonRect(engine.screen());
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
};

TEST_F(FrontEnd, WithoutAnAdThePointerReachesTheGameAndIsRecordedAtItsFrame) {
    frontEnd.StartRecording();
    frontEnd.PointerDown({100, 200});
    Frame();
    EXPECT_TRUE(input.GetPointerDown());
    frontEnd.PointerUp({100, 200});
    Frame();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_EQ(frontEnd.recordedLines(),
              (std::vector<std::string>{"1 pointer down 100 200", "2 pointer up 100 200"}));
}

TEST_F(FrontEnd, AnAdOnScreenTakesEveryPressAndClosesOnItsButton) {
    ShowInterstitial();
    frontEnd.PointerDown({600, 1300});
    Frame();
    frontEnd.PointerUp({600, 1300});
    Frame();
    // The release is checked along with the held state, because a release alone reaching the game
    // would also be a leak.
    EXPECT_FALSE(input.GetPointer() || input.GetPointerUp()) << "the game under the ad saw nothing";
    EXPECT_TRUE(host.localAdMediation().ShownAd()) << "a tap beside the button leaves the ad";
    // Pressed on the button but released beside it: no close, as with a real button.
    frontEnd.PointerDown(AdButton());
    Frame();
    frontEnd.PointerUp({600, 1300});
    Frame();
    EXPECT_TRUE(host.localAdMediation().ShownAd());
    frontEnd.PointerDown(AdButton());
    Frame();
    frontEnd.PointerUp(AdButton());
    Seconds(0.3f);
    EXPECT_FALSE(host.localAdMediation().ShownAd());
    EXPECT_FALSE(input.GetPointer());
}

TEST_F(FrontEnd, AScriptPlaysThroughTheSamePathAtItsFrames) {
    ShowInterstitial();
    // Script lines carry absolute frame numbers, and ShowInterstitial has already used up some
    // frames, so the script is placed relative to the next one to run.
    const int64_t next = engine.time().frameCount() + 1;
    const engine::Vector2 b = AdButton();
    const std::string at = std::to_string(b.x) + " " + std::to_string(b.y);
    frontEnd.PlayScript(engine::InputScript::Parse(std::to_string(next + 2) + " pointer down " + at + "\n" +
                                                   std::to_string(next + 3) + " pointer up " + at + "\n" +
                                                   std::to_string(next + 9) + " pointer down 5 5\n")
                            .script);
    EXPECT_EQ(frontEnd.scriptLastFrame(), next + 9);
    // Runs next to next + 8, which includes the tap at next + 2 and next + 3 but stops one frame
    // short of the press at next + 9.
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_FALSE(host.localAdMediation().ShownAd()) << "the scripted tap closed the ad";
    EXPECT_FALSE(input.GetPointer());
    Frame();
    EXPECT_TRUE(input.GetPointerDown()) << "with the ad gone the game gets the press, at its frame";
}

}  // namespace
