#include "tests/support/Frames.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// The tests' seconds-to-frames count agrees with the engine's clock: after that many frames the
// clock has reached the time, one frame fewer it has not.
TEST(FramesFor, IsTheFirstFrameOnWhichTheEnginesClockHasReachedTheTime) {
    struct Case {
        double seconds;
        float frame;
        int frames;
    };
    for (const Case& c : {
             Case{0.5, 1.0f / 60.0f, 30},
             Case{1.0, 1.0f / 60.0f, 60},  // 1 / (1/60.0f) is 59.99999..., still 60 frames
             Case{0.51, 1.0f / 60.0f, 31},
             Case{0.85, 0.1f, 9},
             Case{0.3, 0.1f, 3},
             Case{1.5, 0.1f, 15},
             Case{0.01, 0.02f, 1},
             Case{4.0, 0.02f, 200},
             Case{0.0, 0.1f, 0},
             Case{-1.0, 0.1f, 0},
         }) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s in frames of " << c.frame);
        EXPECT_EQ(test::FramesFor(c.seconds, c.frame), c.frames);
        Engine engine;
        for (int i = 1; i < c.frames; ++i) engine.Step(c.frame);
        if (c.frames > 0) {
            EXPECT_FALSE(engine.time().Reached(c.seconds)) << "one frame early";
            engine.Step(c.frame);
        }
        EXPECT_TRUE(engine.time().Reached(c.seconds));
    }
}

TEST(FramesFor, LongRunsOfFloatFramesStayWholeNumbers) {
    EXPECT_EQ(test::FramesFor(60.0, 0.02f), 3000);  // 0.02f is a little under 0.02
    EXPECT_EQ(test::FramesFor(30.0, 1.0f / 60.0f), 1800);
    EXPECT_EQ(test::FramesFor(20.0, 0.05f), 400);
}

}  // namespace
