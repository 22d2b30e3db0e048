#pragma once
// The pointer as the interface event system hands it to widgets and ray casts.
#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
    // Screen pixels, origin bottom-left.
    Vector2 position;
    // Where the current press started.
    Vector2 pressPosition;
    // Movement since the previous pointer event.
    Vector2 delta;
};

}  // namespace engine
