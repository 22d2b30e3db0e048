/*
 * Drives the pop, fade and jump animations on a real engine in fixed steps and compares the state
 * in mid-flight and at the end with values worked out independently. The pop and fade tests count
 * completion callbacks, which shows whether an animation finished or was stopped by a later one.
 * The jump tests start routines on a helper component and record the position after each step, so
 * the order of starting, moving the target and recording decides what a path entry means.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "framework/Toolbox/BezierCurve.h"
#include "game/Interface/ExtensionMethodAnimation.h"
#include "tests/support/Frames.h"
#include "tests/support/VectorNear.h"

using namespace Velquin;
using engine::Vector3;

namespace {

// The tested times are multiples of this step: a pop or fade of 0.35 s takes 7 steps and a jump of
// 0.2 s takes 4.
constexpr float kDt = 0.05f;

struct Animation : ::testing::Test {
    engine::Engine engine;
    // Initialised from engine, so it has to stay declared after it.
    engine::GameObject* object = engine.CreateGameObject("Panel");
    int completions = 0;
    std::function<void()> counted = [this] { ++completions; };

    void Run(float seconds) { engine::test::StepFor(engine, seconds, kDt); }
    Vector3 scale() const { return object->transform()->localScale(); }
};

using engine::test::ExpectNear;

}  // namespace

TEST_F(Animation, PoppingInWithAZeroScaleGrowsAnInactiveObjectToTheNormalScale) {
    object->SetActive(false);
    ExtensionMethodAnimation::SetActiveAnimated(object, true, Vector3::zero(), counted);
    EXPECT_TRUE(object->activeSelf());
    ExpectNear(scale(), {0, 0, 0});
    // 0.15 s and then 0.2 s add up to the whole 0.35 s, so the first stop falls in mid-growth and
    // the second on the end.
    Run(0.15f);
    // Progress here is 0.15 / 0.35, about 0.43. It goes through the default ease first, so the
    // expected scale is not simply 0.43.
    const float eased = engine::EaseValue(engine::kDefaultEase, 0.15f / 0.35f);
    ExpectNear(scale(), Vector3::one() * eased, 1e-3f);
    EXPECT_EQ(completions, 0);
    Run(0.2f);
    ExpectNear(scale(), {1, 1, 1});
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, PoppingInGrowsToTheGivenScale) {
    ExtensionMethodAnimation::SetActiveAnimated(object, true, {2, 3, 1});
    Run(0.35f);
    ExpectNear(scale(), {2, 3, 1});
}

TEST_F(Animation, PoppingOutLeavesTheObjectActiveAtScaleZero) {
    // Starting at 2 shows that the shrink runs from whatever scale the object has, not from the
    // normal one.
    object->transform()->SetLocalScale({2, 2, 2});
    ExtensionMethodAnimation::SetActiveAnimated(object, false, Vector3::zero(), counted);
    Run(0.35f);
    EXPECT_TRUE(object->activeSelf());
    ExpectNear(scale(), {0, 0, 0});
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, AnotherPopStopsTheRunningOneWithoutItsCallback) {
    ExtensionMethodAnimation::SetActiveAnimated(object, false, Vector3::zero(), counted);
    // An unrelated move on the same transform. It needs 1 s to reach x = 5 and serves to show how
    // far the stop reaches.
    engine::Tweens::Move(*object->transform(), {5, 0, 0}, 1.0f);
    Run(0.1f);
    // Adding 10 instead of 1 tells the two callbacks apart: 10 means only this one ran, 11 would
    // mean the stopped shrink had reported too.
    ExtensionMethodAnimation::SetActiveAnimated(object, true, Vector3::zero(), [this] { completions += 10; });
    ExpectNear(scale(), {0, 0, 0});
    // Together with the 0.1 s before, this is longer than the move's 1 s, so an x below 5 proves
    // that the move was stopped and not merely still under way.
    Run(1.0f);
    ExpectNear(scale(), {1, 1, 1});
    EXPECT_EQ(completions, 10) << "the shrink never completes";
    EXPECT_LT(object->transform()->position().x, 5.0f) << "every tween of the transform stops";
}

TEST_F(Animation, PoppingANullObjectDoesNothing) {
    ExtensionMethodAnimation::SetActiveAnimated(nullptr, true, Vector3::zero(), counted);
    Run(0.5f);
    EXPECT_EQ(completions, 0);
}

TEST_F(Animation, FadingInAnOpaqueImageFirstSnapsItTransparent) {
    auto* image = object->AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 1.0f};
    ExtensionMethodAnimation::SetActiveFadeImage(image, true, counted);
    // Checked before any step, so the alpha has to drop to 0 within the call itself. Otherwise an
    // opaque image would show no fade at all.
    EXPECT_EQ(image->color.a, 0.0f);
    Run(0.1f);
    EXPECT_NEAR(image->color.a, engine::EaseValue(engine::kDefaultEase, 0.1f / 0.35f), 1e-3f);
    // Red and blue are compared as well because the fade may change nothing but alpha.
    EXPECT_FLOAT_EQ(image->color.r, 0.2f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_FLOAT_EQ(image->color.b, 0.6f);
    EXPECT_EQ(completions, 1);
}

TEST_F(Animation, FadingOutATextKeepsItsObjectActiveAndStopsAFadeIn) {
    auto* text = object->AddComponent<engine::Text>();
    ExtensionMethodAnimation::SetActiveFadeText(text, true, counted);
    Run(0.1f);
    const float reached = text->color.a;
    ExtensionMethodAnimation::SetActiveFadeText(text, false, counted);
    EXPECT_FLOAT_EQ(text->color.a, reached) << "fading out starts where the fade in stood";
    // By now 0.45 s have passed since the fade in began, enough for it to finish. One completion
    // in total therefore means that it was cut off without its callback.
    Run(0.35f);
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_TRUE(object->activeSelf());
    EXPECT_EQ(completions, 1);
}

// --- jumping onto a target

namespace {

struct Jump : Animation {
    engine::GameObject* target = engine.CreateGameObject("Slot");
    // An empty component, there only to own the routines. It sits on a third object, so neither
    // switching off nor destroying the jumper or the target takes the routine's owner away.
    struct Runner : engine::Component {};
    Runner* runner = engine.CreateGameObject("Runner")->AddComponent<Runner>();
    std::vector<Vector3> path;

    void SetUp() override {
        // Routines start inside a frame, where the frame time is known.
        engine.Step(kDt);
        object->transform()->SetPosition({0, 0, 0});
        target->transform()->SetPosition({4, 0, 2});
    }
    // Samples after stepping, so path[i] is the position after i + 1 recorded steps. Entries pile
    // up over several calls and are not cleared in between.
    void Record(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(kDt);
            path.push_back(object->transform()->position());
        }
    }
};

}  // namespace

TEST_F(Jump, FollowsAQuadraticArcAndEndsBesideTheTargetWithTheGivenActivity) {
    runner->StartRoutine(
        ExtensionMethodAnimation::JumpIn(object->transform(), target->transform(), 0.2f, 3, false));
    // Halfway between start (0, 0, 0) and target (4, 0, 2) is (2, 0, 1); the jump height of 3 is
    // added to y.
    const Vector3 apex{2, 3, 1};
    // The first step is taken when the routine starts.
    ExpectNear(object->transform()->position(), {0, 0, 0});
    Record(4);
    // Only three of the four positions are compared, at progress 0.25, 0.5 and 0.75. The fourth
    // step uses up the time and leads to the final activity instead.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ExpectNear(path[i], BezierCurve::QuadraticCurve({0, 0, 0}, apex, {4, 0, 2}, (i + 1) * kDt / 0.2f),
                   1e-3f);
    }
    EXPECT_FALSE(object->activeSelf());
    // At progress 0.75 the curve is at (3, 1.125, 1.5), about 1.59 from the target, which lies
    // between the two bounds.
    EXPECT_LT((path[2] - Vector3(4, 0, 2)).magnitude(), 2.0f);
    EXPECT_GT((path[2] - Vector3(4, 0, 2)).magnitude(), 0.1f) << "not snapped onto the target";
}

TEST_F(Jump, TheEndFollowsAMovingTargetWhileTheApexStays) {
    runner->StartRoutine(
        ExtensionMethodAnimation::JumpIn(object->transform(), target->transform(), 0.2f, 3, true));
    // Moved after the routine took its first step, so the apex is already fixed at (2, 3, 1).
    // Recomputed from the new target it would be (5, 3, 0).
    target->transform()->SetPosition({10, 0, 0});
    Record(2);
    ExpectNear(path[1], BezierCurve::QuadraticCurve({0, 0, 0}, {2, 3, 1}, {10, 0, 0}, 2 * kDt / 0.2f), 1e-3f);
    Record(3);
    EXPECT_TRUE(object->activeSelf());
}

TEST_F(Jump, AJumpOfNoTimeMovesNothingAndOnlySetsTheActivity) {
    object->transform()->SetPosition({1, 1, 1});
    runner->StartRoutine(
        ExtensionMethodAnimation::JumpIn(object->transform(), target->transform(), 0, 3, false));
    // No step is needed: with a duration of 0 the routine finishes inside StartRoutine, and
    // nothing is divided by the time.
    EXPECT_FALSE(object->activeSelf());
    ExpectNear(object->transform()->position(), {1, 1, 1});
}

TEST_F(Jump, DestroyingEitherSideMidJumpIsSafe) {
    runner->StartRoutine(
        ExtensionMethodAnimation::JumpIn(object->transform(), target->transform(), 1.0f, 3, false));
    Record(2);
    // Read before the target is destroyed, since its transform can't be asked afterwards.
    const Vector3 lastEnd = target->transform()->position();
    engine.Destroy(target);
    // 30 steps are 1.5 s, more than the rest of the 1 s jump, so the routine has to reach its end
    // without a target.
    Record(30);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_LT((path.back() - lastEnd).magnitude(), 1.0f) << "the arc ends where the target was last seen";
    engine::GameObject* flyer = engine.CreateGameObject("Flyer");
    const engine::RoutineHandle flight = runner->StartRoutine(
        ExtensionMethodAnimation::JumpIn(flyer->transform(), object->transform(), 1.0f, 3, true));
    Record(1);
    engine.Destroy(flyer);
    // Only 0.15 s of the 1 s flight have gone by, so the routine can't have ended by running out
    // of time.
    Record(2);
    EXPECT_FALSE(runner->IsRoutineRunning(flight)) << "the jump ends with the object it moves";
}
