/*
 * Queues raw pointer, key and touch events and checks what the per-frame queries answer after a
 * step. A step takes over the queued events before components update, and the answers then hold
 * for the whole frame, so anything queued during the frame waits for the next. Down and up flags
 * last one frame, while the held state persists between them. Each test depends on the exact order
 * of queueing and stepping.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct InputFixture : ::testing::Test {
    Engine engine;
    // Must be declared after the engine: members are initialised in order of declaration, and this
    // reference is taken from it.
    Input& input = engine.GetSystem<Input>();
    void Frame() { engine.Step(kDt); }
};

// Reads the pointer in its Update and queues more input during the frame, as a front end might.
class PointerReader : public Component {
public:
    // One entry per update, so the index is the number of frames since the component started
    // updating.
    std::vector<bool> heldSeen;
    bool queueUpDuringUpdate = false;

protected:
    void Update() override {
        Input& input = engine()->GetSystem<Input>();
        heldSeen.push_back(input.GetPointer());
        // Comes after the read above. The value noted is the frame's own, and the test shows that
        // the queued release does not change it until the next frame.
        if (queueUpDuringUpdate) input.QueuePointerUp({1, 1});
    }
};

}  // namespace

TEST_F(InputFixture, TapQueuedWithinOneFrameReadsAsPressThenRelease) {
    input.QueuePointerDown({10, 20});
    // A press and its release in one frame would leave nothing held for a reader to see. The
    // release is put off to the next frame, and its position with it: (10, 20) first, then (30,
    // 40).
    input.QueuePointerUp({30, 40});
    Frame();
    EXPECT_TRUE(input.GetPointerDown());
    EXPECT_TRUE(input.GetPointer());
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_EQ(input.pointerPosition(), Vector2(10, 20));
    ASSERT_EQ(input.pointerEvents().size(), 1u);
    EXPECT_EQ(input.pointerEvents()[0].kind, InputEventKind::PointerDown);

    Frame();
    EXPECT_FALSE(input.GetPointerDown());
    EXPECT_FALSE(input.GetPointer());
    EXPECT_TRUE(input.GetPointerUp());
    EXPECT_EQ(input.pointerPosition(), Vector2(30, 40));

    Frame();
    EXPECT_FALSE(input.GetPointerUp());
    EXPECT_TRUE(input.pointerEvents().empty());
}

TEST_F(InputFixture, PointerStateFollowsPressHoldAndRelease) {
    enum Ev { None, Down, Move, Up, UpThenDown, DoubleDown };
    struct Step {
        Ev ev;
        bool down, held, up;
    };
    // The state carries over from row to row, so the order of the rows matters. In the seventh
    // frame the pointer is already held, so a release and a new press both fit into one frame and
    // all three answers are true. This is the reverse of a tap, where the release has to wait.
    const Step steps[] = {
        {None, false, false, false},    {Up, false, false, false},  // a release with no press is ignored
        {Down, true, true, false},      {None, false, true, false},
        {Move, false, true, false},     {DoubleDown, false, true, false},  // pressing again while pressed
        {UpThenDown, true, true, true},                                    // release then a new press
        {Up, false, false, true},       {None, false, false, false},
    };
    int frame = 0;
    for (const Step& s : steps) {
        ++frame;
        if (s.ev == Down) input.QueuePointerDown({1, 1});
        if (s.ev == Move) input.QueuePointerMove({5, 5});
        if (s.ev == Up) input.QueuePointerUp({2, 2});
        if (s.ev == DoubleDown) input.QueuePointerDown({3, 3});
        if (s.ev == UpThenDown) {
            input.QueuePointerUp({4, 4});
            input.QueuePointerDown({6, 6});
        }
        Frame();
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_EQ(input.GetPointerDown(), s.down);
        EXPECT_EQ(input.GetPointer(), s.held);
        EXPECT_EQ(input.GetPointerUp(), s.up);
    }
}

TEST_F(InputFixture, PointerPositionAndDeltaUseTheLastEventOfTheFrame) {
    input.QueuePointerMove({100, 200});
    Frame();
    input.QueuePointerMove({110, 190});
    input.QueuePointerMove({130, 150});
    Frame();
    EXPECT_EQ(input.pointerPosition(), Vector2(130, 150));
    // The delta spans the whole frame, from the last position of the frame before to the last of
    // this one: 130 - 100 and 150 - 200. The move through (110, 190) leaves no trace in it.
    EXPECT_EQ(input.pointerDelta(), Vector2(30, -50));
    Frame();
    EXPECT_EQ(input.pointerDelta(), Vector2(0, 0));
}

TEST_F(InputFixture, EventsQueuedDuringAFrameShowFromTheNextFrameOnly) {
    auto* reader = engine.CreateGameObject("reader")->AddComponent<PointerReader>();
    input.QueuePointerDown({1, 1});
    Frame();
    reader->queueUpDuringUpdate = true;
    Frame();
    // Turned off before the third frame, so that just one release is queued.
    reader->queueUpDuringUpdate = false;
    Frame();
    // Held through the whole frame in which the release was queued, released the next.
    EXPECT_EQ(reader->heldSeen, (std::vector<bool>{true, true, false}));
    EXPECT_TRUE(input.GetPointerUp());
}

TEST_F(InputFixture, LatchingTwiceInAFrameKeepsTheFrameState) {
    input.QueuePointerDown({1, 1});
    Frame();
    // The step has already latched this frame. Were a second call taken for a new frame with no
    // events, the down flag would be cleared before components had read it.
    input.LatchFrame();
    EXPECT_TRUE(input.GetPointerDown());
}

TEST_F(InputFixture, KeysAreCaseInsensitiveAndReportDownHeldUp) {
    input.QueueKeyDown("Space");
    Frame();
    EXPECT_TRUE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKey("SPACE"));
    EXPECT_FALSE(input.GetKeyUp("space"));
    EXPECT_FALSE(input.GetKey("escape"));

    input.QueueKeyDown("space");  // auto-repeat of a held key is no new press
    Frame();
    EXPECT_FALSE(input.GetKeyDown("space"));
    EXPECT_TRUE(input.GetKey("space"));

    input.QueueKeyUp("space");
    // Unlike a pointer tap, a key pressed and released within one frame is not spread over two:
    // both flags show together.
    input.QueueKeyDown("a");
    input.QueueKeyUp("a");
    Frame();
    EXPECT_TRUE(input.GetKeyUp("space"));
    EXPECT_FALSE(input.GetKey("space"));
    EXPECT_TRUE(input.GetKeyDown("a"));
    EXPECT_TRUE(input.GetKeyUp("a"));

    // An empty key name is ignored rather than tracked as a key. The same frame shows that the up
    // flag of the space key lasted one frame.
    input.QueueKeyDown("");
    Frame();
    EXPECT_FALSE(input.GetKeyUp("space"));
    EXPECT_FALSE(input.GetKey(""));
}

TEST_F(InputFixture, TouchesGoThroughTheirPhasesOncePerFrame) {
    input.QueueTouchDown(3, {10, 10});
    input.QueueTouchDown(7, {50, 50});
    // As with the pointer, the lift waits a frame: finger 7 is Began at (50, 50) now and Ended at
    // (55, 50) in the next.
    input.QueueTouchUp(7, {55, 50});  // lifted in the frame it touched down
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).position, Vector2(50, 50));

    input.QueueTouchMove(3, {12, 15});
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(2, 5));
    EXPECT_EQ(input.GetTouch(1).phase, TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(1).position, Vector2(55, 50));

    Frame();
    // An ended touch is listed for one frame and then removed. Finger 3, which had no event, stays
    // as Stationary with a zero delta.
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(0, 0));

    input.QueueTouchUp(3, {12, 15});
    // A move cannot start a touch, so it is dropped and the count below stays at 1.
    input.QueueTouchMove(9, {1, 1});  // a finger that never touched down
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);  // out of range: a default touch
}
