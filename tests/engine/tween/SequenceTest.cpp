/*
 * Tests sequences, which put tweens, pauses and callbacks on one timeline and play them as a
 * single tween. A test builds a sequence with chained calls, moves time on with engine.Step or
 * Run, and compares positions, scales or recorded callbacks with values worked out by hand. The
 * chain must be complete before the first step, because a playing sequence refuses changes.
 * Several tests look at the ways a sequence ends: by running out, by being killed with or without
 * completing, or by losing a target.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/log/Log.h"

using namespace engine;
using namespace engine::test;

namespace {
struct SequenceTest : TweenTest {
    std::vector<std::string> events;
    // Makes a callback that adds its word to `events`. It holds a pointer to the fixture, so it
    // must not be called once the test object is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
};
}  // namespace

TEST_F(SequenceTest, AppendedTweensPlayOneAfterAnotherFromWhereThePreviousEnded) {
    // The release bounce: 0.9, then 1.07, then 1, each from the value the previous one left.
    Sequence s = Tweens::CreateSequence(engine)
                     .Append(Tweens::Scale(*t, 0.9f, 0.1f))
                     .Append(Tweens::Scale(*t, 1.07f, 0.1f).SetEase(Ease::Linear))
                     .Append(Tweens::Scale(*t, 1.0f, 0.1f));
    EXPECT_NEAR(s.Duration(), 0.3f, 1e-6f);
    engine.Step(kDt);
    EXPECT_NEAR(t->localScale().x, 0.9f, 1e-5f);
    engine.Step(kDt / 2);
    // Half-way through the second tween: 0.9 + (1.07 - 0.9) / 2 = 0.985. This is why that tween is
    // linear, while the others are only checked at their ends.
    EXPECT_NEAR(t->localScale().x, 0.985f, 1e-5f);
    engine.Step(kDt / 2);
    EXPECT_NEAR(t->localScale().x, 1.07f, 1e-5f);
    engine.Step(kDt);
    ExpectNear(t->localScale(), Vector3::one(), 1e-5f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, TimelineItemsFireAtTheirPlaces) {
    // The prepended 0.1 s moves all the rest back. The first tween then runs from 0.1 to 0.3 and
    // the joined one from 0.1 to 0.5; the interval ends at 0.8, which is frame 8. The callback
    // inserted at 0.1 fires at 0.2, in frame 2.
    Tweens::CreateSequence(engine)
        .AppendCallback(Note("start"))
        .Append(Tweens::MoveX(*t, 1, 0.2f).OnStart(Note("a start")).OnComplete(Note("a end")))
        .Join(Tweens::MoveY(*t, 1, 0.4f).OnComplete(Note("b end")))
        .AppendInterval(0.3f)
        .AppendCallback(Note("after interval"))
        .InsertCallback(0.1f, Note("at 0.1"))
        .PrependInterval(0.1f)
        .OnComplete(Note("done"));
    const std::vector<std::vector<std::string>> byFrame = {
        {"start", "a start"}, {"at 0.1"}, {"a end"}, {}, {"b end"}, {}, {}, {"after interval", "done"},
    };
    for (size_t frame = 0; frame < byFrame.size(); ++frame) {
        // Emptied before each step, so a row lists what fired in that frame alone, in order.
        events.clear();
        engine.Step(kDt);
        EXPECT_EQ(events, byFrame[frame]) << "frame " << frame + 1 << ": " << testing::PrintToString(events);
    }
}

TEST_F(SequenceTest, NestedTweensReadTheirStartValuesWhenReached) {
    Tweens::CreateSequence(engine).AppendInterval(0.2f).Append(
        Tweens::LocalMoveX(*t, 10, 1).SetEase(Ease::Linear));
    Run(0.1f);
    // Moves the object during the interval. The tween must start from 4 and not from where the
    // object was when the sequence was built.
    t->SetLocalPosition({4, 0, 0});
    Run(0.6f);  // half-way from 4
    EXPECT_NEAR(t->localPosition().x, 7.0f, 1e-4f);
}

TEST_F(SequenceTest, DefaultEaseOfASequenceIsLinearOverItsTimeline) {
    Tweens::CreateSequence(engine).Append(Tweens::LocalMoveX(*t, 10, 1).SetEase(Ease::Linear)).SetDelay(0.2f);
    // After the delay 0.5 s have played, so a linear timeline gives 5; the OutQuad that single
    // tweens default to would give 7.5.
    Run(0.7f);
    EXPECT_NEAR(t->localPosition().x, 5.0f, 1e-4f);
    Tweens::KillTweensOf(*t);
    t->SetLocalPosition(Vector3::zero());
    Tweens::CreateSequence(engine)
        .Append(Tweens::LocalMoveX(*t, 10, 1).SetEase(Ease::Linear))
        .SetEase(Ease::InQuad);
    Run(0.5f);
    // The sequence's ease bends its whole timeline: half-way in, InQuad gives 0.5 * 0.5 = 0.25, so
    // the linear tween inside stands at 2.5.
    EXPECT_NEAR(t->localPosition().x, 2.5f, 1e-4f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndRunTheCallbacksEveryLoop) {
    int callbacks = 0;
    Sequence s = Tweens::CreateSequence(engine)
                     .Append(Tweens::LocalMoveX(*t, 10, 0.5f).SetEase(Ease::Linear))
                     .AppendCallback([&] { ++callbacks; })
                     .SetLoops(3);
    Run(0.6f);
    EXPECT_EQ(callbacks, 1);
    // One loop lasts 0.5 s, so 0.1 s of the second has played from the rewound start: 10 * 0.1 /
    // 0.5 = 2.
    EXPECT_NEAR(t->localPosition().x, 2.0f, 1e-4f);
    Run(0.9f);
    EXPECT_EQ(callbacks, 3);
    EXPECT_NEAR(t->localPosition().x, 10.0f, 1e-4f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Tweens::CreateSequence(engine)
        .Append(Tweens::LocalMoveX(*t, 10, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::LocalMoveY(*t, 10, 0.5f).SetEase(Ease::Linear))
        .SetLoops(2, LoopType::Yoyo);
    Run(1.0f);
    ExpectNear(t->localPosition(), {10, 10, 0}, 1e-3f);
    Run(0.7f);
    // After 0.7 s backwards the timeline stands at 0.3 s: the y move is undone and x is at 10 *
    // 0.3 / 0.5 = 6.
    ExpectNear(t->localPosition(), {6, 0, 0}, 1e-3f);
    Run(0.3f);
    ExpectNear(t->localPosition(), {0, 0, 0}, 1e-3f);
}

TEST_F(SequenceTest, KillWithCompletingJumpsEverythingToTheEnd) {
    int completed = 0;
    int callbacks = 0;
    Sequence s = Tweens::CreateSequence(engine)
                     .Append(Tweens::LocalMoveX(*t, 10, 0.5f))
                     .AppendCallback([&] { ++callbacks; })
                     .Append(Tweens::Scale(*t, 2.0f, 0.5f).OnStart([&] { ++callbacks; }))
                     .OnComplete([&] { ++completed; });
    Run(0.2f);
    // The scale tween has not been reached yet at 0.2 s, but completing must still bring it to its
    // end value.
    s.Kill(true);
    ExpectNear(t->localPosition(), {10, 0, 0}, 1e-3f);
    ExpectNear(t->localScale(), {2, 2, 2}, 1e-3f);
    EXPECT_EQ(callbacks, 1);  // the timeline's callback; start callbacks stay silent
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KillWithoutCompletingLeavesEverythingWhereItIs) {
    int completed = 0;
    Sequence s =
        Tweens::CreateSequence(engine)
            .Append(Tweens::LocalMoveX(*t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completed; }))
            .OnComplete([&] { ++completed; });
    Run(0.3f);
    EXPECT_EQ(Tweens::KillTweensOf(*t), 1);  // found through its nested tween
    // Lets more time pass than the tween had left, to show that nothing moves or completes after
    // the kill.
    Run(1.0f);
    EXPECT_NEAR(t->localPosition().x, 3.0f, 1e-4f);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DestroyingANestedTargetEndsTheSequenceSilently) {
    GameObject* other = engine.CreateGameObject("other");
    int calls = 0;
    Sequence s = Tweens::CreateSequence(engine)
                     .Append(Tweens::LocalMoveX(*other->transform(), 10, 0.5f))
                     .Append(Tweens::LocalMoveX(*t, 10, 0.5f))
                     .AppendCallback([&] { ++calls; })
                     .OnComplete([&] { ++calls; });
    Run(0.2f);
    engine.Destroy(other);
    Run(1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(calls, 0);
    // The second tween's own target still exists, yet it never starts, because losing one target
    // ends the whole sequence.
    EXPECT_FLOAT_EQ(t->localPosition().x, 0.0f);
}

TEST_F(SequenceTest, ALoopThatRestartsItselfFromItsLastCallback) {
    // The pointing-hand hint: fade in, jump, fade out, then the next cycle from the same start.
    Color color(1, 1, 1, 0);
    int cycles = 0;
    // A cycle lasts 0.5 + 1 + 0.5 = 2 s. Its last callback builds the next sequence while the old
    // one is just finishing, so the engine must accept new tweens during an update.
    std::function<void()> cycle = [&] {
        ++cycles;
        t->SetPosition({0, 0, 0});
        auto get = [&] { return color; };
        auto set = [&](Color c) { color = c; };
        Tweens::CreateSequence(engine)
            .Append(Tweens::Fade(*obj, get, set, 1.0f, 0.5f))
            .Append(Tweens::Jump(*t, {4, 0, 0}, 1, 1, 1).SetEase(Ease::InOutSine))
            .Append(Tweens::Fade(*obj, get, set, 0.0f, 0.5f))
            .AppendCallback([&] { cycle(); });
    };
    cycle();
    Run(1.5f);
    EXPECT_EQ(cycles, 1);
    EXPECT_NEAR(color.a, 1.0f, 1e-5f);
    EXPECT_NEAR(t->position().x, 4.0f, 1e-4f);
    Run(0.5f);
    EXPECT_EQ(cycles, 2);
    Run(2.0f);
    EXPECT_EQ(cycles, 3);
    // Killing by the faded object reaches the whole sequence. The 3 s that follow exceed a full
    // cycle, so a survivor would raise the count.
    Tweens::KillTweensOf(*obj);
    Run(3.0f);
    EXPECT_EQ(cycles, 3);
}

TEST_F(SequenceTest, RefusesChangesOnceItPlaysAndTweensThatAlreadyStarted) {
    LogCapture log;
    Tween started = Tweens::LocalMoveX(*t, 1, 1);
    Sequence s = Tweens::CreateSequence(engine).Append(Tweens::LocalMoveY(*t, 1, 1));
    engine.Step(kDt);
    s.Append(Tweens::LocalMoveZ(*t, 1, 1));
    // The refused tween would have made the duration 2.
    EXPECT_NEAR(s.Duration(), 1.0f, 1e-6f);
    Sequence late = Tweens::CreateSequence(engine).Append(started);
    EXPECT_NEAR(late.Duration(), 0.0f, 1e-6f);
    EXPECT_TRUE(started.IsPlaying());
    // One warning for the change to a playing sequence and one for the tween that had already
    // started, which goes on playing on its own.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}
