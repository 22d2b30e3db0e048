#pragma once
// One finger on the screen as the input system reports it for the current frame.
#include "engine/math/Vector2.h"

namespace engine {

// Began: touched down this frame. Moved / Stationary: held, with or without movement this frame.
// Ended: lifted this frame (the touch is gone from the next frame on).
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    // Screen pixels, origin at the bottom-left corner.
    Vector2 position;
    // Movement since the previous frame.
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
