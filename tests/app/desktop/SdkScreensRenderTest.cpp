/*
 * Checks the drawn pixels of the ad, no-internet and rate screens in a real window. Each test
 * first reruns itself as a child process under xvfb-run and takes the child's exit code as its
 * result; the body below that guard runs only in the child. There the backend and engine are
 * brought to a given state, one frame is drawn and read back, and colours are sampled inside
 * rectangles that come from the screens, the widgets or fractions of the window. Most colour
 * checks are paired with a later frame or a position, so a screen must both appear and go away.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>

#include <string>
#include <vector>

#include "app/desktop/DesktopBackend.h"
#include "app/velquin/FrontEndInput.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectLayout.h"
#include "sdk/LocalSdks.h"
#include "services/Mmp/NoInternetManager.h"
#include "tests/app/RunVelquin.h"
#include "tests/app/desktop/WindowShot.h"

namespace {

using sdk::SdkScreens;

// These tests open a window in this process: they run themselves again under the virtual display.
constexpr const char* kInsideMarker = "VQ_TEST_INSIDE_VIRTUAL_DISPLAY";

// True means the caller is already the child and should go on. Otherwise this blocks until the
// child has finished, records a failure if its exit code is not zero, and returns false so that
// the caller stops.
bool RunInsideVirtualDisplay() {
    // Only the presence of the variable counts, not its value. Without this check the child would
    // start a child of its own, without end.
    if (std::getenv(kInsideMarker)) return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter = std::string(test->test_suite_name()) + "." + test->name();
    // The path uses this process's number because /proc/self would name whichever process opens
    // it, here one started by the shell. The filter limits the child to the calling test, and its
    // output is discarded, so the failure message prints the command.
    const std::string command = std::string("xvfb-run -a -s '-screen 0 1280x1024x24' env ") + kInsideMarker +
                                "=1 LIBGL_ALWAYS_SOFTWARE=1 " + velquin::test::WithoutLeakReports() +
                                "/proc/" + std::to_string(getpid()) + "/exe --gtest_filter=" + filter +
                                " > /dev/null 2>&1";
    // The copy of this program reports through its exit code.
    EXPECT_EQ(std::system(command.c_str()), 0)
        << "the test failed under the virtual display; run: " << command;
    return false;
}

struct Frame {
    velquin::test::Picture picture;
    // The capture has to be requested before Render, and the pixels are read after it. Each call
    // overwrites the previous picture, so compare colours before taking another.
    bool Take(velquin::desktop::DesktopBackend& backend, const SdkScreens& screens) {
        backend.CaptureNextFrame();
        backend.Render(screens);
        return backend.ReadCapturedFrame(picture.rgba, picture.width, picture.height);
    }
};

// The screen rectangle of the first widget of that name under `root`.
engine::Rect RectNamed(const engine::GameObject& root, const std::string& name) {
    // The first match wins, so the name should be unique under the root. When nothing matches, the
    // test is marked failed but goes on with an empty rectangle.
    for (const engine::RectLayout* r : root.GetComponentsInChildren<engine::RectLayout>(true))
        if (r->gameObject()->name() == name) return r->GetScreenRect();
    ADD_FAILURE() << "no widget named " << name;
    return {};
}

// Counts samples, not pixels: it looks at every second column and row, so a 100 by 20 rectangle
// gives at most 50 * 10 = 500. An empty rectangle gives 0, which fails the callers' lower limits.
int CountNear(const velquin::test::Picture& p, const engine::Rect& r, engine::Color colour, int tolerance) {
    int n = 0;
    for (float y = r.y; y < r.yMax(); y += 2.0f)
        for (float x = r.x; x < r.xMax(); x += 2.0f)
            n += velquin::test::Near(p.At({x, y}), colour, tolerance);
    return n;
}

TEST(SdkScreensRender, TheInterstitialCoversTheWindowWithItsLabelCountdownAndCloseButton) {
    if (!velquin::test::HaveXvfbRun() && !std::getenv(kInsideMarker))
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    // The parent leaves here, before any engine or window exists.
    if (!RunInsideVirtualDisplay()) return;

    engine::Engine engine;
    velquin::desktop::DesktopBackend backend;
    ASSERT_TRUE(backend.Init(engine, {{velquin::test::kShotWidth, velquin::test::kShotHeight}, false}))
        << backend.error();
    sdk::LocalAdMediation& ads = sdk::LocalSdks::Install(engine).localAdMediation();
    // The ad advances only through Update, so initialising, loading and showing are each followed
    // by one. The last step is short, 0.1, to keep the ad up for the picture.
    ads.InitializeSdk();
    ads.Update(1.0);
    ads.LoadInterstitial("inter");
    ads.Update(2.0);
    ads.ShowInterstitial("inter", "play");
    ads.Update(0.1);
    ASSERT_TRUE(ads.ShownAd());
    velquin::FrontEndInput input(engine);
    backend.NewFrame(input);
    const SdkScreens& screens = input.screens();
    Frame frame;
    ASSERT_TRUE(frame.Take(backend, screens));

    const engine::Color background(0.09f, 0.10f, 0.16f);
    EXPECT_TRUE(velquin::test::Near(frame.picture.At({3, 3}), background))
        << "the ad covers the whole window";
    const engine::Rect close = screens.RectOf(engine, SdkScreens::Target::CloseAd);
    ASSERT_GT(close.width, 0.0f);
    // Sampled a fifth of the way across, at mid height, to hit the button's face and not the
    // cross.
    EXPECT_TRUE(
        velquin::test::Near(frame.picture.At({close.x + close.width * 0.2f, close.y + close.height * 0.5f}),
                            engine::Color(0.35f, 0.37f, 0.45f)))
        << "the close button sits at the top right";
    EXPECT_GT(CountNear(frame.picture, close, engine::Color::white(), 60), 3) << "with its cross";
    // Picture y grows upwards: this band spans 85% to 95% of the height. It stops at 70% of the
    // width, short of the right-hand side where the close button sits.
    const engine::Rect top(0.0f, velquin::test::kShotHeight * 0.85f, velquin::test::kShotWidth * 0.7f,
                           velquin::test::kShotHeight * 0.1f);
    EXPECT_GT(CountNear(frame.picture, top, engine::Color::white(), 60), 30)
        << "the label is written at the top";
    const engine::Rect bottom(0.0f, velquin::test::kShotHeight * 0.12f, velquin::test::kShotWidth,
                              velquin::test::kShotHeight * 0.08f);
    EXPECT_GT(CountNear(frame.picture, bottom, engine::Color::white(), 60), 20)
        << "and the countdown low down";

    // Gone once it has run its time: the window shows the scene's sky again.
    ads.Update(10.0);
    ASSERT_FALSE(ads.ShownAd());
    ASSERT_TRUE(frame.Take(backend, screens));
    EXPECT_FALSE(velquin::test::Near(frame.picture.At({3, 3}), background));
    backend.Shutdown();
}

TEST(SdkScreensRender, TheNoInternetPopupAndTheRatePopupCoverTheHomeReadably) {
    if (!velquin::test::HaveXvfbRun() && !std::getenv(kInsideMarker))
        GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
    if (!RunInsideVirtualDisplay()) return;

    engine::Engine engine;
    velquin::desktop::DesktopBackend backend;
    ASSERT_TRUE(backend.Init(engine, {{velquin::test::kShotWidth, velquin::test::kShotHeight}, false}))
        << backend.error();
    ASSERT_TRUE(velquin::test::LoadMainScene(engine));
    velquin::FrontEndInput input(engine);
    // Input is fed before each step of a sixtieth of a second. Nothing is drawn here; Take does
    // that.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            backend.NewFrame(input);
            engine.Step(1.0f / 60.0f);
        }
    };
    // The network drops: the home shows the popup at its next check.
    engine.GetSystem<engine::Platform>().reachability().SetForcedOff(true);
    frames(2);
    auto* noInternet = engine.FindObjectOfType<Velquin::GameUtils::NoInternetManager>(true);
    ASSERT_TRUE(noInternet && noInternet->canvas);
    const engine::Rect card = RectNamed(*noInternet->canvas, "Card");
    const engine::Rect title = RectNamed(*noInternet->canvas, "Title");
    ASSERT_GT(card.width, 0.0f);
    Frame frame;
    ASSERT_TRUE(frame.Take(backend, input.screens()));
    // A point 4% in from the card's left edge, clear of the text. It is kept for the second
    // picture, which must show another colour at the same place.
    const engine::Vector2 cardEdge{card.x + 0.04f * card.width, card.y + 0.5f * card.height};
    const engine::Color cardColour(0x20 / 255.0f, 0x24 / 255.0f, 0x3A / 255.0f);
    EXPECT_TRUE(velquin::test::Near(frame.picture.At(cardEdge), cardColour, 6))
        << velquin::test::Describe(frame.picture.At(cardEdge));
    EXPECT_GT(CountNear(frame.picture, title, engine::Color::white(), 40), 40)
        << "the popup says what is wrong";
    // Back online: gone at the next check.
    engine.GetSystem<engine::Platform>().reachability().SetForcedOff(false);
    frames(2);
    ASSERT_TRUE(frame.Take(backend, input.screens()));
    EXPECT_FALSE(velquin::test::Near(frame.picture.At(cardEdge), cardColour, 6));

    // The store's rate popup: a light card with its three answers, each a button under the mouse.
    sdk::RatePopup& rate = sdk::LocalSdks::Install(engine).localRatePopup();
    rate.ForceShow();
    frames(1);
    ASSERT_TRUE(frame.Take(backend, input.screens()));
    // A separate object from the one that draws the picture. Its rectangles fit that picture
    // because both work from the same engine.
    SdkScreens screens;
    const engine::Rect yes = screens.RectOf(engine, SdkScreens::Target::RateYes);
    const engine::Rect later = screens.RectOf(engine, SdkScreens::Target::RateLater);
    ASSERT_GT(yes.width, 0.0f);
    EXPECT_TRUE(velquin::test::Near(frame.picture.At({yes.x + 0.1f * yes.width, yes.y + 0.5f * yes.height}),
                                    engine::Color(0.16f, 0.52f, 0.92f)))
        << "the rating button stands out in blue";
    // This also covers the width of the second button, which has no check of its own: an empty
    // rectangle would count 0.
    for (const engine::Rect& r : {yes, later})
        EXPECT_GT(CountNear(frame.picture, r, engine::Color::white(), 60), 10)
            << "each answer is written on its button";
    // Press and release share the button's centre, so the pair is a click and not a drag.
    const engine::Vector2 tap{later.x + 0.5f * later.width, later.y + 0.5f * later.height};
    EXPECT_TRUE(screens.PointerDown(engine, tap));
    EXPECT_TRUE(screens.PointerUp(engine, tap));
    EXPECT_FALSE(rate.IsShowing()) << "a click on an answer closes the popup";
    engine.Quit();
    backend.Shutdown();
}

}  // namespace
