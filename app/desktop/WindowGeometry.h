#pragma once
// The window's geometry, kept free of SDL so it can be tested: the portrait size that fits a display,
// and the map from window points (origin top-left, y down, in window units) to the engine's screen
// pixels (origin bottom-left, y up, in drawable pixels: a high-DPI window has more pixels than units).
#include "engine/math/Vector2.h"

namespace velquin::desktop {

struct Size {
    int width = 0;
    int height = 0;
};

// A rectangle of drawable pixels, origin bottom-left.
struct Frame {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Frame&) const = default;
};

// Where the game is drawn in a drawable of `drawable` pixels: all of it when it is at the reference
// portrait aspect or narrower; in a wider (landscape) one, the centred portrait column as tall as
// the drawable, so nothing of the portrait layout is cut or pushed over the rest.
Frame PortraitFrame(Size drawable);
// A drawable pixel to the engine's screen pixels of the game's frame.
engine::Vector2 IntoFrame(engine::Vector2 drawablePoint, const Frame& frame);

// The largest window at the reference portrait aspect that fits `usable` with a margin.
Size FitPortrait(Size usable);

// A window point (may be fractional) to engine screen pixels.
engine::Vector2 WindowToScreen(engine::Vector2 windowPoint, Size window, Size drawable);
// A touch point given as fractions of the window (0..1, y down) to engine screen pixels.
engine::Vector2 TouchToScreen(engine::Vector2 normalized, Size drawable);

}  // namespace velquin::desktop
