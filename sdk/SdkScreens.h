#pragma once
// What the SDK stand-ins put on screen over the game, as their real SDKs draw their own views, laid
// out once for every front end: the full-screen interstitial and rewarded ads (label, countdown,
// close or skip button, a "learn more" button that clicks the ad), the banner strip at the bottom,
// and the rate-this-game popup. Plain geometry and hit tests: a front end draws the picture with
// whatever it draws with, and hands its pointer here before the game. A full-screen ad or the popup
// takes every press, the banner the ones on it.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Engine;
}

namespace sdk {

// One piece of the screens' picture, in drawing order: a filled rounded rectangle, or one line of
// text centred in its rectangle. Pixels of the engine's screen, origin bottom-left.
struct ScreenItem {
    enum class Kind { Panel, Label };
    Kind kind = Kind::Panel;
    engine::Rect rect;
    engine::Color color;
    float cornerRadius = 0.0f;  // panels
    std::string text;           // labels
    float textSize = 0.0f;      // labels: the font's size in pixels
};

class SdkScreens {
public:
    // The buttons the screens show, for drawing and hit tests.
    enum class Target { None, CloseAd, SkipAd, ClickAd, Banner, RateYes, RateLater, RateNever };

    // A pointer press, move or release at a screen point; true when a screen took it and the game
    // must not see it. A button acts when it is both pressed and released on.
    bool PointerDown(engine::Engine& engine, engine::Vector2 point);
    bool PointerUp(engine::Engine& engine, engine::Vector2 point);
    bool PointerMove(engine::Engine& engine, engine::Vector2 point);

    // Where a target sits now on the engine's screen (empty when not shown).
    engine::Rect RectOf(const engine::Engine& engine, Target target) const;
    // The target under a point, front first.
    Target TargetAt(const engine::Engine& engine, engine::Vector2 point) const;
    // True while a full-screen ad or the popup covers the game.
    bool IsModal(const engine::Engine& engine) const;
    // The button held down now, drawn darker.
    Target pressed() const { return _pressed; }

    // What to draw over everything this frame; empty when nothing is shown.
    std::vector<ScreenItem> Picture(const engine::Engine& engine) const;

private:
    void Act(engine::Engine& engine, Target target);

    Target _pressed = Target::None;
    bool _holding = false;  // a press that a screen took is held
};

}  // namespace sdk
