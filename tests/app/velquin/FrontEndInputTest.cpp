/*
 * Checks who receives a pointer press when a full-screen ad may lie over the game: the game's
 * input or the ad. The fixture passes presses to the front end, and each Frame() runs the front
 * end before the engine steps, so the expectations read the input state of the frame just run.
 * Live presses and a parsed script are put through the same checks, and recording is compared as
 * lines of text. An ad has to be initialized, loaded and shown, with frames run after each step.
 */
#include <gtest/gtest.h>

#include "app/velquin/FrontEndInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "sdk/LocalSdks.h"
#include "tests/support/Frames.h"

using namespace velquin;

namespace {

using Target = sdk::SdkScreens::Target;

struct FrontEnd : ::testing::Test {
    engine::Engine engine;
    // Members are built in declaration order and destroyed in reverse: the engine must exist
    // before the SDKs are installed into it, and the front end, which refers to the engine, goes
    // first.
    sdk::LocalSdks& host = sdk::LocalSdks::Install(engine);
    engine::Input& input = engine.GetSystem<engine::Input>();
    FrontEndInput frontEnd{engine};

    void Frame() {
        // Has to run before Step, so that a press made since the last frame is seen by the game in
        // this one.
        frontEnd.BeforeFrame();
        engine.Step(0.1f);
    }
    void Seconds(float s) {
        for (int i = engine::test::FramesFor(s, 0.1f); i > 0; --i) Frame();
    }
    void ShowInterstitial() {
        sdk::LocalAdMediation& ads = host.localAdMediation();
        ads.InitializeSdk();
        Seconds(1.0f);
        ads.LoadInterstitial("unit");
        Seconds(1.5f);
        ads.ShowInterstitial("unit", "play");
        Seconds(0.3f);
        ASSERT_TRUE(ads.ShownAd());
    }
    engine::Vector2 Centre(Target t) const { return frontEnd.screens().RectOf(engine, t).center(); }
};

TEST_F(FrontEnd, WithoutAnAdThePointerReachesTheGameAndIsRecordedAtItsFrame) {
    frontEnd.StartRecording();
    frontEnd.PointerDown({100, 200});
    Frame();
    EXPECT_TRUE(input.GetPointerDown());
    frontEnd.PointerUp({100, 200});
    frontEnd.Feed({engine::InputEventKind::KeyDown, {}, "space", 0});
    Frame();
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_TRUE(input.GetKeyDown("space"));
    // Frames count from 1, and the release and the key share frame 2 in the order they were given.
    EXPECT_EQ(
        frontEnd.recordedLines(),
        (std::vector<std::string>{"1 pointer down 100 200", "2 pointer up 100 200", "2 key down space"}));
}

TEST_F(FrontEnd, AnAdOnScreenTakesEveryPressAndClosesOnItsButton) {
    ShowInterstitial();
    frontEnd.PointerDown({600, 1300});
    Frame();
    frontEnd.PointerUp({600, 1300});
    Frame();
    EXPECT_FALSE(input.GetPointer() || input.GetPointerUp()) << "the game under the ad saw nothing";
    EXPECT_TRUE(host.localAdMediation().ShownAd()) << "a tap beside the button leaves the ad";
    // Pressed on the button but released beside it: no close, as with a real button.
    frontEnd.PointerDown(Centre(Target::CloseAd));
    Frame();
    frontEnd.PointerUp({600, 1300});
    Frame();
    EXPECT_TRUE(host.localAdMediation().ShownAd());
    frontEnd.PointerDown(Centre(Target::CloseAd));
    Frame();
    frontEnd.PointerUp(Centre(Target::CloseAd));
    Seconds(0.3f);
    EXPECT_FALSE(host.localAdMediation().ShownAd());
    EXPECT_FALSE(input.GetPointer());
}

TEST_F(FrontEnd, APressTheGameSawEndsInTheGameWhenAnAdOpensBeforeItsRelease) {
    frontEnd.PointerDown({300, 300});
    Frame();
    // Without this the test would prove nothing: the press must be held by the game before the ad
    // opens.
    ASSERT_TRUE(input.GetPointer());
    ShowInterstitial();
    frontEnd.PointerUp({300, 300});
    Frame();
    // A release follows its press, so the game gets it although the ad now covers the point.
    EXPECT_TRUE(input.GetPointerUp()) << "nothing stays held under the ad";
    EXPECT_FALSE(input.GetPointer());
    frontEnd.PointerDown({300, 300});
    frontEnd.PointerUp({300, 300});
    Frame();
    EXPECT_FALSE(input.GetPointerDown() || input.GetPointerUp()) << "a new tap on the ad is the ad's";
}

TEST_F(FrontEnd, AScriptPlaysThroughTheSamePathAtItsFrames) {
    ShowInterstitial();
    // The number of the frame the next Frame() runs. With frameCount() at 28, next is 29, the
    // scripted tap goes down at 31 and up at 32, and the last press falls on 38.
    const int64_t next = engine.time().frameCount() + 1;
    const engine::Vector2 b = Centre(Target::CloseAd);
    const std::string at = std::to_string(b.x) + " " + std::to_string(b.y);
    frontEnd.PlayScript(engine::InputScript::Parse(std::to_string(next + 2) + " pointer down " + at + "\n" +
                                                   std::to_string(next + 3) + " pointer up " + at + "\n" +
                                                   std::to_string(next + 9) + " pointer down 5 5\n")
                            .script);
    EXPECT_EQ(frontEnd.scriptLastFrame(), next + 9);
    // Nine frames cover next to next + 8, so the press at next + 9 is still waiting when the ad is
    // checked; the single Frame() below plays it.
    for (int i = 0; i < 9; ++i) Frame();
    EXPECT_FALSE(host.localAdMediation().ShownAd()) << "the scripted tap closed the ad";
    EXPECT_FALSE(input.GetPointer());
    Frame();
    EXPECT_TRUE(input.GetPointerDown()) << "with the ad gone the game gets the press, at its frame";
}

}  // namespace
