#pragma once
// Seconds of game time as whole frames, counted as the engine's clock counts them.
#include <cmath>

#include "engine/core/Engine.h"

namespace engine::test {

// The frames of `frameSeconds` after which the engine's clock has reached `seconds`: rounded up,
// since a moment is reached on the first frame at or past it, and a time within a thousandth of a
// frame of a whole number of frames is that number (the float frame time's rounding). At 60 frames
// a second, 0.5 s is 30 frames and 0.51 s is 31; no time, or a negative one, is none.
inline int FramesFor(double seconds, double frameSeconds) {
    const double frames = seconds / frameSeconds;
    if (frames <= 1e-3) return 0;
    const double whole = std::round(frames);
    return static_cast<int>(std::abs(frames - whole) <= 1e-3 ? whole : std::ceil(frames));
}

// Steps the engine by frames of `frameSeconds` until its clock has run `seconds` further.
inline void StepFor(Engine& engine, double seconds, float frameSeconds) {
    for (int i = FramesFor(seconds, frameSeconds); i > 0; --i) engine.Step(frameSeconds);
}

}  // namespace engine::test
