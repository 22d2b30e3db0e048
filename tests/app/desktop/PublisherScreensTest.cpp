/*
 * Checks the settings panel and the consent screen by their pixels: the game's window is shot to a
 * picture, and a headless run of the same input says which rectangles of it to look at. Each test
 * grows its script in stages, as a tap can only be aimed once a run has played far enough to lay
 * out its target. The last headless run and the shot must agree on script, seed, frame count,
 * screen size and region, or the rectangles would belong to a different picture.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/desktop/ConsentRegion.h"
#include "app/velquin/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "services/Gdpr/GdprManager.h"
#include "services/Settings/SettingManager.h"
#include "services/Settings/SwitchStateLabel.h"
#include "tests/app/desktop/WindowShot.h"
#include "tests/support/TempDirectory.h"

namespace {

using velquin::test::Picture;
namespace fs = std::filesystem;
using Velquin::GameUtils::GdprManager;
using Velquin::GameUtils::SettingManager;
using Velquin::GameUtils::SwitchStateLabel;

// A player in the United Kingdom, where the consent rules apply.
constexpr const char* kLocale = velquin::test::kEuropeanLocale;

// A null widget, or one without a RectLayout, gives a default rectangle instead of a crash; the
// tests assert a positive width where they need to tell that apart from a widget really laid out.
engine::Rect RectOf(const engine::Component* widget) {
    if (!widget) return {};
    const auto* rect = widget->gameObject()->GetComponent<engine::RectLayout>();
    return rect ? rect->GetScreenRect() : engine::Rect{};
}

engine::Rect RectOf(const engine::GameObject* object) {
    const auto* rect = object ? object->GetComponent<engine::RectLayout>() : nullptr;
    return rect ? rect->GetScreenRect() : engine::Rect{};
}

engine::Vector2 Centre(const engine::Rect& r) {
    return {r.x + 0.5f * r.width, r.y + 0.5f * r.height};
}

engine::Color Hex(const char* text) {
    engine::Color c;
    engine::Color::FromHex(text, c);
    return c;
}

// Samples the picture at one-pixel steps from the rectangle's lower corner up to, but not
// including, its far edges, and adds one for each sample within the tolerance. From x = 3 with a
// width of 10.5 it reads the columns 3 to 13, eleven in all. A rectangle without area counts 0, so
// the "more than" checks fail on it.
int CountNear(const Picture& p, const engine::Rect& r, engine::Color colour, int tolerance) {
    int n = 0;
    for (float y = r.y; y < r.yMax(); y += 1.0f)
        for (float x = r.x; x < r.xMax(); x += 1.0f)
            n += velquin::test::Near(p.At({x, y}), colour, tolerance);
    return n;
}

// The game headless on a screen of the shot's size, with the same input and the same consent rules,
// to ask where the widgets are.
struct Layout {
    engine::Engine engine;
    // The screen's size and the region are set before PlayHeadless, so that the game starts with
    // them already in place. Each run is given a data directory of its own, so nothing saved by
    // one, such as a switch turned off, can carry over into the next.
    Layout(const fs::path& dataDir, const fs::path& script, int frames) {
        engine.screen().width = velquin::test::kShotWidth;
        engine.screen().height = velquin::test::kShotHeight;
        velquin::test::PlayInEurope(engine);
        velquin::Options options;
        options.dataDir = dataDir.string();
        if (!script.empty()) options.scriptFile = script.string();
        // Must equal the "--seed 5" handed to the window in both tests.
        options.seed = 5;
        options.seedGiven = true;
        // The script plays through the window's input path, as it does in the window.
        ok = velquin::PlayHeadless(engine, options, frames);
    }
    ~Layout() { engine.Quit(); }
    template <class T>
    T* Find() {
        return engine.FindObjectOfType<T>(true);
    }
    // Holds PlayHeadless's result; the tests assert it before they rely on the final layout.
    bool ok = false;
};

// Taps at a screen point on `frame`, then moves the pointer off to the screen's corner, so that no
// widget stays highlighted under it.
void Tap(std::ofstream& script, int frame, engine::Vector2 p) {
    // A tap takes four frames: Tap(out, 10, p) presses at 10, releases at 12 and moves away at 13,
    // so the next tap has to start later than that.
    script << frame << " pointer down " << p.x << " " << p.y << "\n"
           << frame + 2 << " pointer up " << p.x << " " << p.y << "\n"
           << frame + 3 << " pointer move 1 1\n";
}

TEST(PublisherScreens, TheSettingsPanelShowsItsSwitchesLabelledWithTheirStateAndTheFlag) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    const fs::path script = dir.Path() / "settings.txt";
    {
        // Where the home's settings button and the panel's music switch are.
        Layout home(dir.Path() / "probe", {}, 2);
        ASSERT_TRUE(home.ok);
        // Closed at the end of this block, so the script is complete on disk before the next
        // Layout reads it.
        std::ofstream out(script);
        Tap(out, 10, Centre(RectOf(home.engine.Find("Settings"))));
    }
    // The panel's widgets only take their places once it shows.
    {
        // The tap of frame 10 is released at 12, which leaves the panel the frames up to 20 to
        // show.
        Layout shown(dir.Path() / "probe2", script, 20);
        SettingManager* panel = shown.Find<SettingManager>();
        ASSERT_TRUE(panel && panel->gameObject()->activeInHierarchy());
        // Appending keeps the tap that opens the panel; the new one comes at frame 24, after
        // everything this probe has played.
        std::ofstream out(script, std::ios::app);
        Tap(out, 24, Centre(RectOf(panel->bSoundMusic.get())));
    }
    // Plays 40 frames, as many as the window does before its shot, with both taps in the script.
    Layout layout(dir.Path() / "probe3", script, 40);
    ASSERT_TRUE(layout.ok);
    Picture shot;
    std::string out;
    ASSERT_TRUE(velquin::test::Shoot(
        dir.Path() / "settings.png", 40,
        "--seed 5 --data-dir " + (dir.Path() / "data").string() + " --script " + script.string(), shot, &out,
        kLocale))
        << out;
    SettingManager* panel = layout.Find<SettingManager>();
    ASSERT_TRUE(panel);
    const engine::Color blue = Hex("#2F66B8");
    // The face expected of a switch that is off: each channel at 70 % of the blue, so #2F66B8, or
    // (47, 102, 184), becomes about (33, 71, 129).
    const engine::Color dimmed(blue.r * 0.7f, blue.g * 0.7f, blue.b * 0.7f);
    const struct {
        const char* name;
        // A reference into the panel, so `layout` has to stay alive while the switches are
        // checked.
        const engine::Ref<engine::Button>& button;
        engine::Color colour;
        bool on;
    } switches[] = {{"sound, on", panel->bSoundEffect, blue, true},
                    {"music, switched off", panel->bSoundMusic, dimmed, false},
                    {"vibration, on", panel->bVibration, blue, true}};
    for (const auto& s : switches) {
        const engine::Rect r = RectOf(s.button.get());
        ASSERT_GT(r.width, 0.0f) << s.name;
        // The left end, clear of the label; an edge row, clear of the rounded corners' pixels.
        EXPECT_TRUE(velquin::test::Near(shot.At({r.x + 0.06f * r.width, r.y + 0.5f * r.height}), s.colour, 6))
            << s.name << ": "
            << velquin::test::Describe(shot.At({r.x + 0.06f * r.width, r.y + 0.5f * r.height}));
        EXPECT_GT(CountNear(shot, r, engine::Color::white(), 40), 60)
            << s.name << ": its label is written in white";
        // Its state, written on a pill: green when on, grey when off.
        const auto* state = s.button->gameObject()->GetComponentInChildren<SwitchStateLabel>();
        ASSERT_TRUE(state && state->iBack && state->tState) << s.name;
        // The wording comes from the headless run; the counts below check that the window has
        // drawn the pill and writing on it.
        EXPECT_EQ(state->tState->text, s.on ? "On" : "Off") << s.name;
        const engine::Rect pill = RectOf(state->iBack.get());
        const engine::Color pillColour = s.on ? SwitchStateLabel::COLOR_ON : SwitchStateLabel::COLOR_OFF;
        // The pill's colour must fill over 40 % of its rectangle, as the writing covers part of
        // it: more than 400 pixels of a 50 by 20 pill.
        EXPECT_GT(CountNear(shot, pill, pillColour, 6), int(0.4f * pill.width * pill.height))
            << s.name << ": the pill is " << (s.on ? "green" : "grey");
        // The wide tolerance also lets in letter pixels partly blended with the pill.
        EXPECT_GT(CountNear(shot, pill, state->tState->color, 48), 8)
            << s.name << ": the state is written on it";
    }
    // The language button shows the current flag, the British one: its blue, red and white.
    const engine::Rect flag = RectOf(panel->bLang->targetGraphic.get());
    ASSERT_GT(flag.width, 0.0f);
    for (const char* colour : {"#012169", "#C8102E", "#FFFFFF"})
        EXPECT_GT(CountNear(shot, flag, Hex(colour), 24), 8) << "the flag shows " << colour;
}

TEST(PublisherScreens, TheConsentScreenOpensFromThePrivacyButtonOverTheSettingsPanel) {
    REQUIRE_VIRTUAL_DISPLAY();
    engine::test::TempDirectory dir;
    const fs::path script = dir.Path() / "consent.txt";
    {
        Layout home(dir.Path() / "probe", {}, 2);
        ASSERT_TRUE(home.ok);
        std::ofstream out(script);
        // Once the ad network has started (it says then whether the consent rules apply).
        Tap(out, 50, Centre(RectOf(home.engine.Find("Settings"))));
    }
    {
        // Stops at frame 60, after the first tap has ended at 53 and before the second, aimed from
        // this layout, begins at 62.
        Layout shown(dir.Path() / "probe2", script, 60);
        SettingManager* panel = shown.Find<SettingManager>();
        ASSERT_TRUE(panel && panel->gameObject()->activeInHierarchy());
        std::ofstream out(script, std::ios::app);
        Tap(out, 62, Centre(RectOf(panel->bDataPrivacy.get())));
    }
    Layout layout(dir.Path() / "probe3", script, 80);
    ASSERT_TRUE(layout.ok);
    GdprManager* consent = layout.Find<GdprManager>();
    // Tested link by link, so a missing manager or first step fails here instead of being
    // dereferenced below.
    ASSERT_TRUE(consent && consent->step1 && consent->step1->activeInHierarchy())
        << "the privacy button opens the consent screen";
    Picture shot;
    std::string out;
    ASSERT_TRUE(velquin::test::Shoot(
        dir.Path() / "consent.png", 80,
        "--seed 5 --data-dir " + (dir.Path() / "data").string() + " --script " + script.string(), shot, &out,
        kLocale))
        << out;
    const engine::Rect accept = RectOf(consent->bS1Accept.get());
    ASSERT_GT(accept.width, 0.0f);
    // Sampled a tenth of the way in from the left at mid-height, to read the button's face and not
    // its caption: for a button 200 wide starting at x = 100, that is x = 120.
    EXPECT_TRUE(velquin::test::Near(
        shot.At({accept.x + 0.1f * accept.width, accept.y + 0.5f * accept.height}), Hex("#1F7A3C"), 6))
        << "the accept button is green: "
        << velquin::test::Describe(
               shot.At({accept.x + 0.1f * accept.width, accept.y + 0.5f * accept.height}));
    EXPECT_GT(CountNear(shot, accept, engine::Color::white(), 60), 60) << "with its caption";
    // Relies on the title being the first entry of `texts`.
    const engine::Rect title = RectOf(consent->texts.front().get());
    EXPECT_GT(CountNear(shot, title, engine::Color::white(), 40), 150) << "the title is written";
    const engine::Rect refuse = RectOf(consent->bS1No.get());
    EXPECT_TRUE(velquin::test::Near(
        shot.At({refuse.x + 0.1f * refuse.width, refuse.y + 0.5f * refuse.height}), Hex("#5A5F7A"), 6))
        << "the refusal is a quieter grey: "
        << velquin::test::Describe(
               shot.At({refuse.x + 0.1f * refuse.width, refuse.y + 0.5f * refuse.height}));
}

}  // namespace
