#pragma once
// Turns SDL's input events into the front end's input events: the left mouse button as the primary
// pointer, touches as touches (the first finger down also drives the pointer), keys by name. They
// take the one input path of every front end (FrontEndInput), where the SDK stand-ins' screens see
// pointer events first and keep the ones they take.
#include <cstdint>
#include <unordered_map>

#include "app/desktop/WindowGeometry.h"
#include "engine/math/Vector2.h"

union SDL_Event;

namespace velquin {
class FrontEndInput;
}

namespace velquin::desktop {

class DesktopInput {
public:
    // False when the event is not input. `window` is in window units, `drawable` in pixels, `frame`
    // the part of the drawable the game is drawn in (points reach the engine relative to it).
    bool Handle(const SDL_Event& event, FrontEndInput& input, Size window, Size drawable,
                const Frame& frame = {});

private:
    int FingerIndex(int64_t sdlFinger);

    std::unordered_map<int64_t, int> _fingers;  // SDL finger id -> the engine's finger number
    int _nextFinger = 0;
    int64_t _pointerFinger = -1;  // the finger that drives the pointer, -1 when none
    bool _mouseHeld = false;
};

}  // namespace velquin::desktop
