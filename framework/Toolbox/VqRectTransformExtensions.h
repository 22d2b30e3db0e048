#pragma once
// Setting one edge of an interface rectangle as an inset from its anchors.
#include "engine/ui/RectLayout.h"

namespace Velquin {

class VqRectTransformExtensions {
public:
    // Lower-left offset x = left.
    static void SetLeft(engine::RectLayout& rect, float left);
    // Upper-right offset x = -right.
    static void SetRight(engine::RectLayout& rect, float right);
    // Upper-right offset y = -top.
    static void SetTop(engine::RectLayout& rect, float top);
    // Lower-left offset y = bottom.
    static void SetBottom(engine::RectLayout& rect, float bottom);
};

}  // namespace Velquin
