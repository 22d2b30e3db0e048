/*
 * Steps an engine in 0.1 s frames and checks when tweens start, advance, loop, complete and die.
 * Most tests use a linear tween of the fixture's value from 0 to 10 over 1 s, so after n running
 * frames the value is n. Callbacks add to shared counters, which show whether an event came once,
 * twice or not at all. The tests that loop over a table share one engine, so each row resets what
 * it reads and leaves no live tween behind for the next row.
 */
#include <vector>

#include "TweenFixture.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace engine::test;

namespace {
// A value tweened from 0 to 10 over 1 s, linear, with counters on its callbacks.
struct ValueTweenTest : TweenTest {
    float value = 0.0f;
    int started = 0;
    int completed = 0;
    int updated = 0;

    // The tween's target is obj, which is how KillTweensOf(*obj) and destroying obj reach it.
    // Setting a callback again on the returned tween replaces the one given here, so a test that
    // passes its own OnComplete or OnUpdate must count for itself.
    Tween MakeValueTween(float duration = 1.0f) {
        return Tweens::To(
                   *obj, [this] { return value; }, [this](float v) { value = v; }, 10.0f, duration)
            .SetEase(Ease::Linear)
            .OnStart([this] { ++started; })
            .OnComplete([this] { ++completed; })
            .OnUpdate([this] { ++updated; });
    }
};

struct Starter : Component {
    std::function<void()> onUpdate;
    // Runs the function once and then clears it, so later frames do not make further tweens.
    void Update() override {
        if (onUpdate) onUpdate();
        onUpdate = nullptr;
    }
};
}  // namespace

TEST_F(ValueTweenTest, StartCallbackFiresWhenTheDelayEndsAndStartValuesAreReadThen) {
    // The frame that ends the delay starts the tween but gives it no progress, so value is still 4
    // there. Half a second later it is 4 + (10 - 4) * 0.5 = 7.
    MakeValueTween().SetDelay(0.3f);
    Run(0.2f);
    EXPECT_EQ(started, 0);
    value = 4.0f;  // changed during the delay: the tween starts from here
    Run(0.1f);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(value, 4.0f);
    Run(0.5f);
    EXPECT_NEAR(value, 7.0f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(value, 10.0f);
}

TEST_F(ValueTweenTest, StartValuesAreReadBeforeTheStartCallbackRuns) {
    // As in the reference library: a value set in the start callback is overwritten by the tween,
    // which goes on from the value read just before.
    Tweens::Scale(*t, 2.0f, 1).SetEase(Ease::Linear).SetDelay(0.1f).OnStart([this] {
        t->SetLocalScale({0.2f, 0.2f, 0.2f});
    });
    // 0.1 s of delay and 0.5 s of tweening lead half way from scale 1 to 2, which is 1.5. Reading
    // the start after the callback would give 0.2 + 1.8 * 0.5 = 1.1 instead.
    Run(0.6f);
    ExpectNear(t->localScale(), {1.5f, 1.5f, 1.5f}, 1e-3f);
}

TEST_F(ValueTweenTest, TweenMadeDuringUpdatesAdvancesInTheSameFrame) {
    obj->AddComponent<Starter>()->onUpdate = [this] { MakeValueTween(); };
    engine.Step(kDt);  // Start and Update of the component make the tween; the tween phase follows
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(value, 1.0f, 1e-4f);
}

TEST_F(ValueTweenTest, DelayAppliesOnceAndStartFiresOnceAcrossLoops) {
    // The whole run takes 0.3 + 2 * 0.5 = 1.3 s, so the tween is alive at 1.2 s and done one frame
    // later. A delay repeated for each loop would stretch it to 1.6 s.
    Tween tween = MakeValueTween(0.5f).SetDelay(0.3f).SetLoops(2);
    Run(1.2f);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_EQ(completed, 0);
    Run(0.1f);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
}

TEST_F(ValueTweenTest, LoopTypesPlaceTheValue) {
    struct LoopCase {
        LoopType type;
        int loops;
        float at;
        float expected;
        bool active;
    };
    // At 1.3 s the second loop is 0.3 in: Restart gives 3, Yoyo runs backwards and gives 10 - 3 =
    // 7. Incremental adds 10 per finished loop, so 2.3 s gives 20 + 3 = 23. A finished Yoyo rests
    // at 0 after an even number of loops and at 10 after an odd one.
    const LoopCase cases[] = {
        {LoopType::Restart, 2, 1.3f, 3.0f, true},       {LoopType::Yoyo, 2, 1.3f, 7.0f, true},
        {LoopType::Incremental, 3, 2.3f, 23.0f, true},  {LoopType::Restart, 2, 2.0f, 10.0f, false},
        {LoopType::Yoyo, 2, 2.0f, 0.0f, false},         {LoopType::Yoyo, 3, 3.0f, 10.0f, false},
        {LoopType::Incremental, 2, 2.0f, 20.0f, false}, {LoopType::Yoyo, -1, 10.5f, 5.0f, true},
        {LoopType::Yoyo, -1, 11.3f, 7.0f, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << static_cast<int>(c.type) << " loops " << c.loops << " at " << c.at);
        // The tween reads its start from value, so a leftover 10 from the row before would leave
        // it nothing to move.
        value = 0.0f;
        completed = 0;
        Tween tween = MakeValueTween().SetLoops(c.loops, c.type);
        Run(c.at);
        EXPECT_NEAR(value, c.expected, 1e-3f);
        EXPECT_EQ(tween.IsActive(), c.active);
        EXPECT_EQ(completed, c.active ? 0 : 1);
        // Rows that are still active here would otherwise go on writing value during the next row.
        tween.Kill();
    }
}

TEST_F(ValueTweenTest, KillWithOrWithoutCompleting) {
    struct KillCase {
        bool complete;
        int loops;
        float runFirst;
        float expectedValue;
        int expectedStarts;
        int expectedCompletions;
    };
    const KillCase cases[] = {
        {false, 1, 0.5f, 5.0f, 1, 0},  // stays where it is, no completion
        {true, 1, 0.5f, 10.0f, 1, 1},  // jumps to the end and completes
        {true, 1, 0.0f, 10.0f, 0, 1},  // never started: completes without a start callback
        {true, 2, 0.5f, 10.0f, 1, 1},  // a finite loop ends at its end
        {true, -1, 0.5f, 5.0f, 1, 0},  // endless: just dies
    };
    for (const KillCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "complete " << c.complete << " loops " << c.loops);
        value = 0.0f;
        started = completed = 0;
        Tween tween = MakeValueTween().SetLoops(c.loops);
        Run(c.runFirst);
        tween.Kill(c.complete);
        EXPECT_FALSE(tween.IsActive());
        // Frames after the kill show that the dead tween writes nothing more and fires no late
        // callback.
        Run(0.5f);
        EXPECT_NEAR(value, c.expectedValue, 1e-4f);
        EXPECT_EQ(started, c.expectedStarts);
        EXPECT_EQ(completed, c.expectedCompletions);
    }
}

TEST_F(ValueTweenTest, CompleteEndsAFiniteTweenAndLeavesAnEndlessOneRunning) {
    struct CompleteCase {
        int loops;
        bool activeAfter;
        float valueAfter;  // after 0.2 s, then Complete, then 0.3 s more
        int completions;
    };
    const CompleteCase cases[] = {
        {1, false, 10.0f, 1},
        {3, false, 10.0f, 1},
        {-1, true, 5.0f, 0},  // still looping: half way through its first loop
    };
    for (const CompleteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "loops " << c.loops);
        value = 0.0f;
        completed = 0;
        Tween tween = MakeValueTween().SetEase(Ease::Linear).SetLoops(c.loops);
        Run(0.2f);
        // On a finite tween this skips all remaining loops yet fires the completion once. The
        // endless tween has no end to jump to and simply goes on: 0.2 + 0.3 s gives 5.
        tween.Complete();
        Run(0.3f);
        EXPECT_EQ(tween.IsActive(), c.activeAfter);
        EXPECT_NEAR(value, c.valueAfter, 1e-3f);
        EXPECT_EQ(completed, c.completions);
        tween.Kill();
    }
}

TEST_F(ValueTweenTest, KillTweensOfEndsEveryTweenOfThatTargetOnly) {
    GameObject* other = engine.CreateGameObject("other");
    MakeValueTween();
    Tweens::Move(*t, {5, 0, 0}, 1).OnComplete([this] { ++completed; });
    Tween kept = Tweens::Move(*other->transform(), {5, 0, 0}, 1);
    Run(0.5f);
    // A GameObject and its Transform are separate targets, so each call finds one tween. The first
    // call completes its tween, the second does not, which leaves completed at 1 and the position
    // short of 5.
    EXPECT_EQ(Tweens::KillTweensOf(*obj, true), 1);
    EXPECT_EQ(Tweens::KillTweensOf(*t), 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_LT(t->position().x, 5.0f);
    EXPECT_FALSE(Tweens::IsTweening(*t));
    EXPECT_TRUE(kept.IsActive());
    EXPECT_TRUE(Tweens::IsTweening(*other->transform()));
}

TEST_F(ValueTweenTest, DestroyedTargetEndsItsTweensSilently) {
    Tween tween = MakeValueTween();
    Tween move = Tweens::Move(*t, {5, 0, 0}, 1).OnComplete([this] { ++completed; });
    Run(0.3f);
    const int updatesBefore = updated;
    engine.Destroy(obj);
    engine.Step(kDt);  // still alive during this frame's tween phase; gone at its end
    engine.Step(kDt);
    EXPECT_FALSE(tween.IsActive());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(updated, updatesBefore + 1);
    // A stale handle must not fire the completion, even when asked to complete.
    move.Kill(true);
    Run(1.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(ValueTweenTest, TimeScaleZeroFreezesGameTimeTweensButNotUnscaledOnes) {
    float unscaled = 0.0f;
    MakeValueTween();
    Tweens::To(
        engine, [&] { return unscaled; }, [&](float v) { unscaled = v; }, 10.0f, 1)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // The unscaled tween runs through the freeze and reaches 0.2 + 0.5 = 0.7 s, value 7. The other
    // stops at 2 and picks up from there.
    Run(0.2f);
    engine.time().SetTimeScale(0.0f);
    Run(0.5f);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    EXPECT_NEAR(unscaled, 7.0f, 1e-4f);
    engine.time().SetTimeScale(1.0f);
    Run(0.3f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(ValueTweenTest, TimeScaleZeroHoldsADelayedTweenInItsDelay) {
    // The delay counts game time too, so a second of frames at scale 0 uses up none of it.
    engine.time().SetTimeScale(0.0f);
    MakeValueTween().SetDelay(0.1f);
    Run(1.0f);
    EXPECT_EQ(started, 0);
}

TEST_F(ValueTweenTest, PausedTweenHoldsUntilPlayed) {
    Tween tween = MakeValueTween();
    Run(0.2f);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    Run(0.5f);
    EXPECT_NEAR(value, 2.0f, 1e-4f);
    tween.Play();
    Run(0.3f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(ValueTweenTest, ZeroDurationCompletesOnTheNextTweenPhase) {
    Tween tween = MakeValueTween(0.0f);
    EXPECT_FLOAT_EQ(value, 0.0f);
    engine.Step(kDt);
    EXPECT_FLOAT_EQ(value, 10.0f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(ValueTweenTest, OldHandleNeverReachesTheTweenThatReusesItsSlot) {
    Tween old = MakeValueTween(0.0f);
    engine.Step(kDt);
    // Puts the start back to 0, since the first tween left value at 10.
    value = 0.0f;
    Tween fresh = MakeValueTween();  // takes the slot the first one left
    old.Kill();
    old.SetEase(Ease::InBack);
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FALSE(old == fresh);
    Run(0.5f);
    EXPECT_NEAR(value, 5.0f, 1e-4f);
}

TEST_F(ValueTweenTest, CompletionCallbackStartingATweenRunsItFromTheNextFrame) {
    float second = 0.0f;
    Tween next;
    // Unlike a tween made in a component's Update, one made during the tween phase waits a frame,
    // so second is still 0 after this step.
    MakeValueTween(0.1f).OnComplete([&] {
        next = Tweens::To(
                   engine, [&] { return second; }, [&](float v) { second = v; }, 1.0f, 1)
                   .SetEase(Ease::Linear);
    });
    engine.Step(kDt);
    EXPECT_TRUE(next.IsActive());
    EXPECT_FLOAT_EQ(second, 0.0f);
    engine.Step(kDt);
    EXPECT_NEAR(second, 0.1f, 1e-4f);
}

TEST_F(ValueTweenTest, CompletionCallbackKillingALaterTweenStopsItBeforeItAdvances) {
    int victimCompleted = 0;
    Tween victim;
    // Both tweens last one frame and are due in the same phase. The one made first runs first, so
    // its callback can kill the other before that completes.
    Tweens::To(
        engine, [] { return 0.0f; }, [](float) {}, 1.0f, 0.1f)
        .OnComplete([&] { victim.Kill(); });
    victim = Tweens::To(
                 engine, [] { return 0.0f; }, [](float) {}, 1.0f, 0.1f)
                 .OnComplete([&] { ++victimCompleted; });
    engine.Step(kDt);
    EXPECT_FALSE(victim.IsActive());
    EXPECT_EQ(victimCompleted, 0);
}

TEST_F(ValueTweenTest, CompletingTheTargetFromItsOwnCompletionDoesNotCompleteTwice) {
    Tween other = Tweens::Move(*t, {1, 0, 0}, 5).OnComplete([this] { ++completed; });
    MakeValueTween(0.1f).OnComplete([this] {
        ++completed;
        // The tween now completing must no longer count as one to complete, or this call would run
        // the callback again.
        Tweens::KillTweensOf(*obj, true);
    });
    engine.Step(kDt);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(other.IsActive());  // a tween of the transform, not of the object
}

TEST_F(ValueTweenTest, CallbackMayKillItsOwnTween) {
    // Declared before it is assigned so that the callback can capture the handle by reference.
    Tween tween;
    tween = MakeValueTween().OnUpdate([&] {
        ++updated;
        if (value >= 3.0f) tween.Kill();
    });
    Run(1.0f);
    EXPECT_NEAR(value, 3.0f, 1e-4f);
    EXPECT_EQ(updated, 3);
    EXPECT_EQ(completed, 0);
}

TEST_F(ValueTweenTest, CallsOnATweenInsideASequenceAreIgnored) {
    // Must exist before the Kill below, whose warning it has to catch.
    LogCapture log;
    Tween nested = MakeValueTween();
    Tweens::CreateSequence(engine).Append(nested);
    nested.Kill();
    EXPECT_TRUE(nested.IsActive());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "inside a sequence"));
}
