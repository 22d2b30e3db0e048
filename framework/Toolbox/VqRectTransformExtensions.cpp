/*
 * Each setter replaces one component of a corner offset and reads the other back, so the other
 * axis keeps its value. Right and top are negated to make a positive inset point inward: SetRight
 * with 10 stores -10.
 */
#include "framework/Toolbox/VqRectTransformExtensions.h"

namespace Velquin {

void VqRectTransformExtensions::SetLeft(engine::RectLayout& rect, float left) {
    rect.SetOffsetMin({left, rect.offsetMin().y});
}

void VqRectTransformExtensions::SetRight(engine::RectLayout& rect, float right) {
    rect.SetOffsetMax({-right, rect.offsetMax().y});
}

void VqRectTransformExtensions::SetTop(engine::RectLayout& rect, float top) {
    rect.SetOffsetMax({rect.offsetMax().x, -top});
}

void VqRectTransformExtensions::SetBottom(engine::RectLayout& rect, float bottom) {
    rect.SetOffsetMin({rect.offsetMin().x, bottom});
}

}  // namespace Velquin
