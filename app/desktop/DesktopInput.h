#pragma once
// Turns SDL's input events into the engine's input queue: the left mouse button as the primary
// pointer, touches as touches (the first finger down also drives the pointer), keys by name. The
// SDK stand-ins' screens see pointer events first and keep the ones they take.
#include <cstdint>
#include <unordered_map>

#include "app/desktop/WindowGeometry.h"
#include "engine/math/Vector2.h"

union SDL_Event;

namespace engine {
class Engine;
}

namespace velquin::desktop {

class SdkScreens;

class DesktopInput {
public:
    DesktopInput(engine::Engine& engine, SdkScreens& screens) : _engine(engine), _screens(screens) {}

    // False when the event is not input. `window` is in window units, `drawable` in pixels, `frame`
    // the part of the drawable the game is drawn in (points reach the engine relative to it).
    bool Handle(const SDL_Event& event, Size window, Size drawable, const Frame& frame = {});

private:
    void PointerDown(engine::Vector2 point);
    void PointerMove(engine::Vector2 point);
    void PointerUp(engine::Vector2 point);
    int FingerIndex(int64_t sdlFinger);

    engine::Engine& _engine;
    SdkScreens& _screens;
    std::unordered_map<int64_t, int> _fingers;  // SDL finger id -> the engine's finger number
    int _nextFinger = 0;
    int64_t _pointerFinger = -1;  // the finger that drives the pointer, -1 when none
    bool _mouseHeld = false;
};

}  // namespace velquin::desktop
