#pragma once
// A widget's rectangle in its parent's layout units, and the map from its own layout units to
// screen pixels (a per-axis scale and an offset), as the layout pass hands it down the tree.
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"

namespace engine {

struct LayoutFrame {
    // The rectangle children lay out in (layout units).
    Rect rect;
    // screen = offset + scale * layout point.
    Vector2 offset;
    Vector2 scale = Vector2::one();

    Vector2 ToScreen(Vector2 p) const { return offset + scale * p; }
    Rect ScreenRect() const {
        const Vector2 a = ToScreen(rect.min());
        const Vector2 b = ToScreen(rect.max());
        return {a, b - a};
    }
};

}  // namespace engine
