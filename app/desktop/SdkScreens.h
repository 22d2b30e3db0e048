#pragma once
// What the SDK stand-ins put on screen over the game, as their real SDKs draw their own views: the
// full-screen interstitial and rewarded ads (label, countdown, close or skip button, a "learn more"
// button that clicks the ad), the banner strip at the bottom, and the rate-this-game popup. They take
// the pointer before the game: a full-screen ad or the popup takes every press, the banner the ones
// on it.
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {
class Engine;
}
namespace sdk {
class LocalAdMediation;
class LocalRatePopup;
}  // namespace sdk

namespace velquin::desktop {

class QuadBatch;
class UiRenderer;

class SdkScreens {
public:
    // The buttons the screens show, for drawing and hit tests.
    enum class Target { None, CloseAd, SkipAd, ClickAd, Banner, RateYes, RateLater, RateNever };

    // Draws over everything, on the engine's screen.
    void Render(engine::Engine& engine, QuadBatch& batch, UiRenderer& ui);
    // A pointer press, move or release at a screen point (pixels, origin bottom-left); true when a
    // screen took it and the game must not see it.
    bool PointerDown(engine::Engine& engine, engine::Vector2 point);
    bool PointerUp(engine::Engine& engine, engine::Vector2 point);
    bool PointerMove(engine::Engine& engine, engine::Vector2 point);

    // Where a target sits now on the engine's screen (empty when not shown).
    engine::Rect RectOf(engine::Engine& engine, Target target) const;
    // The target under a point, front first.
    Target TargetAt(engine::Engine& engine, engine::Vector2 point) const;
    // True while a full-screen ad or the popup covers the game.
    bool IsModal(engine::Engine& engine) const;

private:
    void Act(engine::Engine& engine, Target target);

    Target _pressed = Target::None;
    bool _holding = false;  // a press that a screen took is held
};

}  // namespace velquin::desktop
