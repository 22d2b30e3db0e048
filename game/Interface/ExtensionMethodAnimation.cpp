/*
 * Builds show, hide and jump animations from tweens and a routine. Pops and fades first stop the
 * target's running tweens, so the latest request wins, and pass their callback through WhenDone.
 * JumpIn uses no tween: it places its transform itself, once a frame, along a quadratic curve.
 */
#include "game/Interface/ExtensionMethodAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"
#include "framework/Toolbox/BezierCurve.h"

namespace Velquin {

namespace {

// An empty function is not attached, so callers can hand on their optional callback untested.
engine::Tween WhenDone(engine::Tween tween, std::function<void()> onComplete) {
    if (onComplete) tween.OnComplete(std::move(onComplete));
    return tween;
}

}  // namespace

void ExtensionMethodAnimation::SetActiveAnimated(engine::GameObject* that, bool active,
                                                 engine::Vector3 normalScale,
                                                 std::function<void()> onComplete) {
    if (!that) return;
    engine::Transform& t = *that->transform();
    engine::Tweens::KillTweensOf(t);
    if (!active) {
        WhenDone(engine::Tweens::Scale(t, engine::Vector3::zero(), DURATION), std::move(onComplete));
        return;
    }
    that->SetActive(true);
    if (normalScale == engine::Vector3::zero()) normalScale = NORMAL_SCALE;
    // Starts the pop from 0 whatever scale an interrupted animation left.
    t.SetLocalScale(engine::Vector3::zero());
    WhenDone(engine::Tweens::Scale(t, normalScale, DURATION), std::move(onComplete));
}

void ExtensionMethodAnimation::SetActiveFadeImage(engine::Image* that, bool active,
                                                  std::function<void()> onComplete) {
    if (that) Fade(*that, active, std::move(onComplete));
}

void ExtensionMethodAnimation::SetActiveFadeText(engine::Text* that, bool active,
                                                 std::function<void()> onComplete) {
    if (that) Fade(*that, active, std::move(onComplete));
}

void ExtensionMethodAnimation::Fade(engine::Graphic& that, bool active, std::function<void()> onComplete) {
    engine::Tweens::KillTweensOf(that);
    // Fading in restarts from 0 even when half visible; fading out goes on from the present alpha.
    if (active) that.SetAlpha(0.0f);
    engine::Graphic* graphic = &that;
    // The tween dies with the graphic, so the getter and setter never outlive it.
    auto tween = engine::Tweens::Fade(
        that, [graphic] { return graphic->color; }, [graphic](engine::Color c) { graphic->color = c; },
        active ? 1.0f : 0.0f, DURATION);
    WhenDone(tween, std::move(onComplete));
}

engine::Routine ExtensionMethodAnimation::JumpIn(engine::Transform* that, engine::Transform* target,
                                                 float jumpTime, float jumpHeight, bool activeEnd) {
    // Either object may be destroyed while the routine waits, so the raw pointers are not used
    // after this.
    const engine::Ref<engine::Transform> self(that);
    const engine::Ref<engine::Transform> goal(target);
    if (!self) co_return;
    const engine::Vector3 start = self->position();
    engine::Vector3 end = goal ? goal->position() : start;
    // Worked out once: from (0, 0, 0) to (4, 1, 2) with a jumpHeight of 3 it is (2, 3, 1), and it
    // stays there when the target moves.
    const engine::Vector3 apex{(end.x + start.x) / 2.0f, start.y + jumpHeight, (end.z + start.z) / 2.0f};
    float t = 0.0f;
    // A jumpTime of 0 skips the loop, and with it the division, leaving only the final activity to
    // set.
    while (t < jumpTime) {
        if (goal) end = goal->position();
        // The fraction stays below 1: a last step at 0.45 s of 0.5 s is drawn at 0.9.
        self->SetPosition(BezierCurve::QuadraticCurve(start, apex, end, t / jumpTime));
        t += self->engine()->time().deltaTime();
        co_await engine::NextFrame{};
        if (!self) co_return;
    }
    self->gameObject()->SetActive(activeEnd);
}

}  // namespace Velquin
