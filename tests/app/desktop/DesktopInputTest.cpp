/*
 * Feeds hand-made SDL events to DesktopInput and checks what the engine's Input reports once a
 * frame has been stepped. The tests share a small harness that joins an engine, its front-end
 * input and the event translator without opening a window. They cover mouse, touch and keys, and
 * an ad that takes the pointer from the game until it is skipped. The last tests check the
 * geometry alone: the window's size, the portrait frame, and the mapping of points to screen
 * pixels, whose y goes up from the bottom.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "app/desktop/DesktopInput.h"
#include "app/desktop/WindowGeometry.h"
#include "app/velquin/FrontEndInput.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceStore.h"
#include "engine/resources/SceneAsset.h"
#include "engine/storage/PersistentStore.h"
#include "engine/ui/EventSystem.h"
#include "sdk/LocalSdks.h"
#include "tests/support/BoardText.h"

namespace {

using sdk::SdkScreens;
using velquin::desktop::DesktopInput;
using velquin::desktop::Size;

// A high-DPI window: 624 x 1344 units over the reference screen's 1248 x 2688 pixels.
constexpr Size kWindow{624, 1344};
// Twice the window on both axes, so one window unit is two screen pixels throughout these tests.
constexpr Size kDrawable{1248, 2688};

// SDL_Event is a union, so only the member that belongs to `type` is filled. Zeroing it first
// leaves `which` at 0, which marks a real mouse.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y going down from the
// top.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// The scancode stays zero, so the keycode alone says which key it is.
SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// The order of the members matters: `frontEnd` is built on `engine`, and `screens` refers into
// `frontEnd`.
struct Window {
    engine::Engine engine;
    velquin::FrontEndInput frontEnd{engine};
    const SdkScreens& screens = frontEnd.screens();
    DesktopInput input;
    Window() {
        engine.screen().width = kDrawable.width;
        engine.screen().height = kDrawable.height;
    }
    engine::Input& in() { return engine.GetSystem<engine::Input>(); }
    // Expects each event to be taken as input, including those the game must not see, such as taps
    // on an ad. Events that should be left to the window have to call Handle directly.
    void Send(const SDL_Event& e) { EXPECT_TRUE(input.Handle(e, frontEnd, kWindow, kDrawable)); }
    void Frame() { engine.Step(1.0f / 60.0f); }
};

// Two resource items of tier 1 in cells (0, 0) and (1, 0), then the one of tier 2 they merge into.
const std::string kTwins = engine::test::BoardText({{{0, 0}, {1, 4}}, {{1, 0}, {1, 4}}});
// The merged item lies in the cell it was dropped on, (1, 0), and the cell the drag began in is
// empty.
const std::string kMerged = engine::test::BoardText({{{1, 0}, {2, 4}}});

TEST(DesktopInput, AMouseDragInTheWindowMergesTwinsOnTheBoard) {
    Window w;
    auto& store = w.engine.GetSystem<engine::PersistentStore>().store();
    // Stored before the scene loads, so that the board starts with the twins.
    store.SetString("MergeGridMain1", kTwins);
    w.engine.GetSystem<engine::Input>();
    w.engine.GetSystem<engine::EventSystem>();
    auto& resources = w.engine.GetSystem<engine::ResourceStore>();
    resources.SetContentRoot(std::string(VQ_SOURCE_DIR) + "/content/Resources");
    auto scene = resources.Load<engine::SceneAsset>("Scenes/MergeTest");
    ASSERT_NE(scene, nullptr);
    scene->Load(w.engine);
    w.Frame();

    // Cell (x, 0) sits at screen pixel (236 + 194 x, 568): window unit (118 + 97 x, 1344 - 284).
    w.Send(Mouse(SDL_MOUSEBUTTONDOWN, 118, 1060));
    w.Frame();
    EXPECT_TRUE(w.in().GetPointerDown());
    EXPECT_NEAR(w.in().pointerPosition().x, 236.0f, 0.01f);
    EXPECT_NEAR(w.in().pointerPosition().y, 568.0f, 0.01f);
    // Six moves, one a frame, from 130 to 215. The last is 118 + 97, the middle of cell (1, 0),
    // where the button is then let go.
    for (int x = 130; x <= 215; x += 17) {
        w.Send(Mouse(SDL_MOUSEMOTION, x, 1060));
        w.Frame();
    }
    EXPECT_EQ(store.GetString("MergeGridMain1"), kTwins) << "nothing changes while the item is dragged";
    w.Send(Mouse(SDL_MOUSEBUTTONUP, 215, 1060));
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(store.GetString("MergeGridMain1"), kMerged);
    w.engine.Quit();
}

TEST(DesktopInput, TouchesAreTouchesAndTheFirstFingerDrivesThePointer) {
    Window w;
    // A quarter across is 0.25 x 1248 = 312; three quarters down leaves 0.25 x 2688 = 672 from the
    // bottom.
    w.Send(Finger(SDL_FINGERDOWN, 70, 0.25f, 0.75f));
    w.Frame();
    ASSERT_EQ(w.in().touchCount(), 1);
    EXPECT_EQ(w.in().GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_NEAR(w.in().GetTouch(0).position.x, 312.0f, 0.01f);
    EXPECT_NEAR(w.in().GetTouch(0).position.y, 672.0f, 0.01f) << "y goes up from the bottom";
    EXPECT_TRUE(w.in().GetPointerDown());

    w.Send(Finger(SDL_FINGERDOWN, 71, 0.5f, 0.5f));
    w.Send(Finger(SDL_FINGERMOTION, 71, 0.75f, 0.5f));
    w.Frame();
    EXPECT_EQ(w.in().touchCount(), 2);
    EXPECT_NEAR(w.in().pointerPosition().x, 312.0f, 0.01f) << "a second finger leaves the pointer alone";

    // Finger 71 is still down, yet the pointer is released: it does not pass to the remaining
    // finger.
    w.Send(Finger(SDL_FINGERUP, 70, 0.25f, 0.75f));
    w.Frame();
    EXPECT_TRUE(w.in().GetPointerUp());
    EXPECT_TRUE(w.in().GetPointer() == false);

    // A mouse made from touches by SDL is not a second pointer.
    SDL_Event synthetic = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // SDL puts this id on mouse events it makes from touches, which is how they are told from a
    // real mouse.
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    w.Send(synthetic);
    w.Frame();
    EXPECT_FALSE(w.in().GetPointerDown());
}

TEST(DesktopInput, KeysArriveByTheirNamesAndRepeatsAreNotNewPresses) {
    Window w;
    const struct {
        SDL_Keycode key;
        const char* name;
    } keys[] = {{SDLK_SPACE, "space"},       {SDLK_ESCAPE, "escape"}, {SDLK_a, "a"},
                {SDLK_LSHIFT, "left shift"}, {SDLK_RETURN, "return"}, {SDLK_UP, "up"}};
    for (const auto& k : keys) {
        w.Send(Key(SDL_KEYDOWN, k.key));
        w.Frame();
        EXPECT_TRUE(w.in().GetKeyDown(k.name)) << k.name;
        // SDL sends more key-down events with the repeat flag while a key is held. The key must
        // stay held without counting as pressed again.
        w.Send(Key(SDL_KEYDOWN, k.key, true));
        w.Frame();
        EXPECT_FALSE(w.in().GetKeyDown(k.name)) << k.name << " repeat";
        EXPECT_TRUE(w.in().GetKey(k.name)) << k.name;
        w.Send(Key(SDL_KEYUP, k.key));
        w.Frame();
        EXPECT_TRUE(w.in().GetKeyUp(k.name)) << k.name;
    }
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    EXPECT_FALSE(w.input.Handle(other, w.frontEnd, kWindow, kDrawable)) << "not input: left to the window";
}

TEST(DesktopInput, AFullScreenAdTakesThePointerAndItsSkipButtonEndsItWithoutReward) {
    Window w;
    sdk::LocalAdMediation& ads = sdk::LocalSdks::Install(w.engine).localAdMediation();
    int rewards = 0, hidden = 0;
    ads.rewarded.onReceivedReward.Subscribe(
        [&](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) { ++rewards; });
    ads.rewarded.onHidden.Subscribe([&](const std::string&, const sdk::AdInfo&) { ++hidden; });
    // The ad service is driven by hand: initialise, load and show each get an Update after them
    // for time to pass, and the assertion makes sure the ad is up before any taps are sent.
    ads.InitializeSdk();
    ads.Update(1.0);
    ads.LoadRewardedAd("rewarded");
    ads.Update(2.0);
    ads.ShowRewardedAd("rewarded", "results");
    ads.Update(0.1);
    ASSERT_TRUE(ads.ShownAd());

    // Press and release both come before the first step; two frames follow so that either one
    // reaching the game late would be caught as well.
    w.Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 700));
    w.Send(Mouse(SDL_MOUSEBUTTONUP, 300, 700));
    w.Frame();
    w.Frame();
    EXPECT_FALSE(w.in().GetPointerDown() || w.in().GetPointerUp()) << "the game does not see taps on the ad";

    const engine::Rect skip = w.screens.RectOf(w.engine, SdkScreens::Target::SkipAd);
    ASSERT_GT(skip.width, 0.0f);
    // A target that is not on the screen has an empty rectangle.
    EXPECT_EQ(w.screens.RectOf(w.engine, SdkScreens::Target::CloseAd).width, 0.0f)
        << "a rewarded ad has no close";
    const engine::Vector2 c = skip.center();
    // The reverse of the window mapping: halve the pixels and turn y over. Cutting to whole units
    // moves the point by less than two pixels.
    const int wx = static_cast<int>(c.x / 2.0f), wy = static_cast<int>((2688.0f - c.y) / 2.0f);
    w.Send(Mouse(SDL_MOUSEBUTTONDOWN, wx, wy));
    w.Send(Mouse(SDL_MOUSEBUTTONUP, wx, wy));
    // No engine frame is needed between the taps and this: the ad gets them through Handle.
    ads.Update(0.1);
    EXPECT_FALSE(ads.ShownAd());
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(rewards, 0) << "skipped: no reward";

    w.Send(Mouse(SDL_MOUSEBUTTONDOWN, 300, 700));
    w.Frame();
    EXPECT_TRUE(w.in().GetPointerDown()) << "with the ad gone the game has the pointer again";
}

TEST(WindowGeometry, APortraitWindowFitsTheDisplayAndPointsMapToScreenPixels) {
    using velquin::desktop::FitPortrait;
    // The window takes nine tenths of the limiting side and keeps 1248:2688, rounded to the
    // nearest unit. For 1920 x 1080 the height is 972 and the width 972 x 1248 / 2688 = 451.3, so
    // 451.
    const struct {
        Size usable;
        Size expected;
    } fits[] = {
        {{1920, 1080}, {451, 972}},   // a landscape display: the height limits
        {{1080, 2400}, {972, 2094}},  // a phone-shaped one: the width limits
        {{2560, 1600}, {669, 1440}},  // a large landscape one
    };
    for (const auto& f : fits) {
        const Size got = FitPortrait(f.usable);
        EXPECT_EQ(got.width, f.expected.width) << f.usable.width << "x" << f.usable.height;
        EXPECT_EQ(got.height, f.expected.height) << f.usable.width << "x" << f.usable.height;
    }
    const engine::Vector2 p = velquin::desktop::WindowToScreen({100.0f, 300.0f}, kWindow, kDrawable);
    EXPECT_FLOAT_EQ(p.x, 200.0f);
    EXPECT_FLOAT_EQ(p.y, 2688.0f - 600.0f);
    // The bottom edge of the touch surface, y = 1, is screen y 0.
    const engine::Vector2 t = velquin::desktop::TouchToScreen({0.5f, 1.0f}, kDrawable);
    EXPECT_FLOAT_EQ(t.x, 624.0f);
    EXPECT_FLOAT_EQ(t.y, 0.0f);
}

// A landscape window keeps the game's portrait frame in its middle, as tall as the window; a portrait
// or narrower one is all frame. Points reach the engine relative to the frame.
TEST(WindowGeometry, ALandscapeWindowKeepsThePortraitFrameInItsMiddle) {
    using velquin::desktop::Frame;
    // A height of 700 gives a width of 700 x 1248 / 2688 = 325, and the left edge is (1200 - 325)
    // / 2 = 437.5, cut to 437.
    const struct {
        Size drawable;
        Frame expected;
    } frames[] = {
        {{1248, 2688}, {0, 0, 1248, 2688}},   // the reference: all of it
        {{540, 1400}, {0, 0, 540, 1400}},     // narrower than the reference: all of it
        {{1200, 700}, {437, 0, 325, 700}},    // landscape: a centred column
        {{1000, 1000}, {268, 0, 464, 1000}},  // square
    };
    for (const auto& f : frames) {
        const Frame got = velquin::desktop::PortraitFrame(f.drawable);
        EXPECT_EQ(got, f.expected) << f.drawable.width << "x" << f.drawable.height << " gives " << got.x
                                   << " " << got.width;
    }
    const Frame column = velquin::desktop::PortraitFrame({1200, 700});
    // Only the frame's corner is taken off, 500 - 437 = 63; y is not turned over at this step.
    const engine::Vector2 p = velquin::desktop::IntoFrame({500.0f, 40.0f}, column);
    EXPECT_FLOAT_EQ(p.x, 63.0f);
    EXPECT_FLOAT_EQ(p.y, 40.0f);
}

}  // namespace
