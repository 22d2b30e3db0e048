#pragma once
// One raw input event as a front end or a script hands it to the input system.
#include <string>

#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventKind {
    PointerDown,
    PointerMove,
    PointerUp,
    KeyDown,
    KeyUp,
    TouchDown,
    TouchMove,
    TouchUp
};

struct InputEvent {
    InputEventKind kind = InputEventKind::PointerMove;
    // Screen pixels, origin at the bottom-left corner (pointer and touch events).
    Vector2 position;
    // Key name, lower case (key events).
    std::string key;
    // Finger (touch events).
    int fingerId = 0;
};

}  // namespace engine
