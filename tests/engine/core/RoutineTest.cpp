/*
 * Tests timed callbacks and coroutines that belong to a component, by stepping an engine with a
 * fixed time step and counting what has run. Scheduling returns before a delayed callback is
 * called; the calls come from later Step calls. A coroutine differs in that it runs at once up to
 * its first wait. The tests also cover what ends a routine: its handle, deactivation or
 * destruction of its object, but not disabling its component.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Fifty steps make one second of game time at time scale 1.
constexpr float kDt = 0.02f;

struct Owner : Component {};

struct RoutineTest : ::testing::Test {
    // Must stay above owner, whose initializer uses it; members are initialized in the order they
    // are declared.
    Engine engine;
    Owner* owner = engine.CreateGameObject("owner")->AddComponent<Owner>();
};

// Adds one before each wait and 100 after the last, so the total tells how far it got. The pointer
// is used across suspensions, so the counter must outlive the routine.
Routine CountFrames(int* counter, int frames) {
    for (int i = 0; i < frames; ++i) {
        ++*counter;
        co_await NextFrame{};
    }
    *counter += 100;
}

Routine WaitThenMark(float seconds, bool* done, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{seconds};
    else
        co_await WaitForSeconds{seconds};
    *done = true;
}
}  // namespace

TEST_F(RoutineTest, ZeroDelayNeverCallsInsideTheSchedulingCall) {
    int calls = 0;
    owner->InvokeAfter(0.0f, [&] { ++calls; });
    // Even a delay of zero waits for the next Step, so the caller can finish its setup first.
    EXPECT_EQ(calls, 0);
    engine.Step(kDt);
    EXPECT_EQ(calls, 1);
    engine.Step(kDt);
    EXPECT_EQ(calls, 1);
}

TEST_F(RoutineTest, RepeatingCallsAtFirstResumptionThenEveryRate) {
    std::vector<double> at;
    owner->InvokeEvery(0.0f, 2.0f, [&] { at.push_back(engine.time().time()); });
    // Calls come at 0.02, 2.02 and 4.02; the next would be at 6.02, past the end, which leaves
    // three.
    for (int i = 0; i < 260; ++i) engine.Step(kDt);  // 5.2 s
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.02, 1e-4);
    EXPECT_NEAR(at[1], 2.02, 1e-4);
    EXPECT_NEAR(at[2], 4.02, 1e-4);
}

TEST_F(RoutineTest, DelayCountsFromTheSchedulingFrame) {
    struct Case {
        // A call comes in the first frame that reaches the delay: 0.05 s is 2.5 steps, so it comes
        // in the third.
        float delay;
        int framesBeforeCall;  // frames stepped after scheduling when the call comes
    } cases[] = {{0.0f, 1}, {0.02f, 1}, {0.05f, 3}, {1.0f, 50}};
    for (const Case& c : cases) {
        Engine e;
        Owner* o = e.CreateGameObject("o")->AddComponent<Owner>();
        int frame = 0, calledAt = -1;
        o->InvokeAfter(c.delay, [&] { calledAt = frame; });
        // The frame number rises after Step returns, so the callback reads the number of the step
        // it runs in. The limit of 60 ends the loop if no call comes, leaving -1.
        for (frame = 1; frame <= 60 && calledAt < 0; ++frame) e.Step(kDt);
        EXPECT_EQ(calledAt, c.framesBeforeCall) << "delay " << c.delay;
    }
}

TEST_F(RoutineTest, TimeScaleZeroFreezesGameTimeButNotRealTime) {
    bool game = false, real = false;
    owner->StartRoutine(WaitThenMark(0.1f, &game, false));
    owner->StartRoutine(WaitThenMark(0.1f, &real, true));
    engine.time().SetTimeScale(0.0f);
    // Twenty steps pass 0.4 s unscaled, well beyond the 0.1 s wait, while game time stands still.
    for (int i = 0; i < 20; ++i) engine.Step(kDt);
    EXPECT_FALSE(game);
    EXPECT_TRUE(real);
    engine.time().SetTimeScale(1.0f);
    // One step more than the five that make up 0.1 s, which leaves room for rounding.
    for (int i = 0; i < 6; ++i) engine.Step(kDt);
    EXPECT_TRUE(game);
}

TEST_F(RoutineTest, DeactivationStopsRoutinesForGoodButDisablingTheComponentDoesNot) {
    int a = 0, b = 0;
    owner->InvokeEvery(0.0f, 0.0f, [&] { ++a; });
    engine.Step(kDt);
    EXPECT_EQ(a, 1);
    owner->SetEnabled(false);
    engine.Step(kDt);
    EXPECT_EQ(a, 2) << "a disabled component keeps its routines";
    owner->gameObject()->SetActive(false);
    // This step runs while the object is inactive and must not add a call either.
    engine.Step(kDt);
    owner->gameObject()->SetActive(true);
    engine.Step(kDt);
    EXPECT_EQ(a, 2) << "deactivation ends them, reactivation does not bring them back";
    owner->SetEnabled(true);
    owner->InvokeEvery(0.0f, 0.0f, [&] { ++b; });
    engine.Step(kDt);
    EXPECT_EQ(b, 1);
}

TEST_F(RoutineTest, DestructionStopsRoutinesWithoutCallingThem) {
    int calls = 0;
    owner->InvokeAfter(0.05f, [&] { ++calls; });
    engine.Destroy(owner->gameObject());
    for (int i = 0; i < 10; ++i) engine.Step(kDt);
    EXPECT_EQ(calls, 0);
    // The pending entry must be gone from the scheduler, not just kept from firing.
    EXPECT_EQ(engine.scheduler().Count(), 0u);
}

TEST_F(RoutineTest, StartingOnInactiveObjectIsRefused) {
    owner->gameObject()->SetActive(false);
    int calls = 0;
    RoutineHandle h = owner->InvokeAfter(0.0f, [&] { ++calls; });
    // The refused call gives an empty handle and is not kept for later, as the step after
    // reactivation shows.
    EXPECT_FALSE(h);
    owner->gameObject()->SetActive(true);
    engine.Step(kDt);
    EXPECT_EQ(calls, 0);
}

TEST_F(RoutineTest, StopByHandleAndSelfStopInsideCallback) {
    int a = 0, b = 0;
    RoutineHandle ha = owner->InvokeEvery(0.0f, 0.0f, [&] { ++a; });
    // Declared first and captured by reference, so the callback sees the handle assigned once
    // InvokeEvery returns. That works because the first call waits for a Step.
    RoutineHandle hb;
    hb = owner->InvokeEvery(0.0f, 0.0f, [&] {
        ++b;
        owner->StopRoutine(hb);
    });
    engine.Step(kDt);
    owner->StopRoutine(ha);
    EXPECT_FALSE(owner->IsRoutineRunning(ha));
    engine.Step(kDt);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
}

TEST_F(RoutineTest, CoroutineRunsToFirstWaitThenOncePerFrame) {
    int counter = 0;
    RoutineHandle h = owner->StartRoutine(CountFrames(&counter, 3));
    EXPECT_EQ(counter, 1) << "runs synchronously up to its first wait";
    EXPECT_TRUE(owner->IsRoutineRunning(h));
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_EQ(counter, 3);
    // Resumes from the third wait, which ends the loop and adds 100: 3 becomes 103.
    engine.Step(kDt);
    EXPECT_EQ(counter, 103);
    EXPECT_FALSE(owner->IsRoutineRunning(h));
}

TEST_F(RoutineTest, DelayedCallByNameSurvivesDeactivationAndCancels) {
    int calls = 0;
    owner->Invoke("Reload", 0.04f, [&] { ++calls; });
    // Adds 10 rather than 1, so a failed cancel would show as 11.
    owner->Invoke("Other", 0.04f, [&] { calls += 10; });
    EXPECT_TRUE(owner->IsInvoking("Reload"));
    owner->gameObject()->SetActive(false);
    owner->CancelInvoke("Other");
    for (int i = 0; i < 3; ++i) engine.Step(kDt);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(owner->IsInvoking("Reload"));
}

TEST(Scheduler, TenThousandDelayedCallbacksAllFire) {
    Engine engine;
    Owner* o = engine.CreateGameObject("o")->AddComponent<Owner>();
    int calls = 0;
    // Delays run from 0 to 0.049 s, 200 callbacks for each, and five steps cover 0.1 s.
    for (int i = 0; i < 10000; ++i) o->InvokeAfter(0.001f * static_cast<float>(i % 50), [&] { ++calls; });
    for (int i = 0; i < 5; ++i) engine.Step(kDt);
    EXPECT_EQ(calls, 10000);
}
