#pragma once
// Rectangle layout of an interface object inside its parent's rectangle: anchors, pivot, anchored
// position and size delta, in the canvas's reference units.
//
// The anchors are fractions of the parent rectangle (0,0 bottom-left, 1,1 top-right). The rectangle
// is as wide as the span between its anchors plus sizeDelta; its pivot sits at the pivot-weighted
// point between the anchors, moved by anchoredPosition. An object without a RectLayout fills its
// parent's rectangle. The x and y of each object's local scale shrink or grow its rectangle and its
// children about its pivot (pop-in and press-bounce animations), so hit tests follow what is drawn;
// rotation and the transform's position are not used.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutFrame.h"

namespace engine {

class GameObject;

class RectLayout : public Component {
public:
    RectLayout() = default;
    RectLayout(const RectLayout&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~RectLayout() override;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};

    // Offsets of the lower-left and upper-right corners from their anchors; setting one keeps the
    // other corner where it is.
    Vector2 offsetMin() const { return anchoredPosition - Vector2::Scale(sizeDelta, pivot); }
    Vector2 offsetMax() const { return anchoredPosition + Vector2::Scale(sizeDelta, Vector2::one() - pivot); }
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    // Anchors, pivot and offsets that stretch the rectangle over its whole parent.
    void StretchToParent();

    // The rectangle inside a parent rectangle, in the same units.
    Rect RectIn(const Rect& parent) const;
    // The rectangle on the screen, in pixels (origin bottom-left).
    Rect GetScreenRect() const;

    // The layout frame of `object`: from its canvas (or the whole screen, one unit a pixel, when it
    // is on none) down through its parents.
    static LayoutFrame FrameOf(const GameObject& object);
    // The frame of `child` inside its parent's frame.
    static LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child);
    // The same, with the child's layout already found (null when it has none).
    static LayoutFrame ChildFrame(const LayoutFrame& parent, const GameObject& child,
                                  const RectLayout* layout);
};

}  // namespace engine
