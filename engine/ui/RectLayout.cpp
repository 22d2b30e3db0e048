/*
 * Turns anchors, pivot and size into rectangles and carries them through to screen pixels. FrameOf
 * climbs from an object to its root canvas, then applies ChildFrame from the top down; each step
 * places the child with RectIn and folds its local scale into the frame's offset and scale. The
 * frame is rebuilt on each call, so GetScreenRect costs a walk up the parents.
 */
#include "engine/ui/RectLayout.h"
#include "engine/resources/Registration.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"

namespace engine {

RectLayout::~RectLayout() = default;

VQ_REGISTER_COMPONENT(RectLayout, field(&RectLayout::anchorMin, "anchorMin"),
                      field(&RectLayout::anchorMax, "anchorMax"), field(&RectLayout::pivot, "pivot"),
                      field(&RectLayout::anchoredPosition, "anchoredPosition"),
                      field(&RectLayout::sizeDelta, "sizeDelta"))

void RectLayout::SetOffsetMin(Vector2 value) {
    // With pivot 0.5, sizeDelta 100 and position 0, moving the minimum from -50 to -30 gives
    // change 20, size 80 and position 10, so the maximum stays at 10 + 40 = 50.
    const Vector2 change = value - offsetMin();
    sizeDelta -= change;
    anchoredPosition += Vector2::Scale(change, Vector2::one() - pivot);
}

void RectLayout::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - offsetMax();
    sizeDelta += change;
    anchoredPosition += Vector2::Scale(change, pivot);
}

void RectLayout::StretchToParent() {
    anchorMin = Vector2::zero();
    anchorMax = Vector2::one();
    anchoredPosition = Vector2::zero();
    sizeDelta = Vector2::zero();
}

Rect RectLayout::RectIn(const Rect& parent) const {
    const Vector2 anchorLow = parent.min() + Vector2::Scale(anchorMin, parent.size());
    const Vector2 anchorHigh = parent.min() + Vector2::Scale(anchorMax, parent.size());
    const Vector2 size = (anchorHigh - anchorLow) + sizeDelta;
    const Vector2 pivotPoint = anchorLow + Vector2::Scale(anchorHigh - anchorLow, pivot) + anchoredPosition;
    return {pivotPoint - Vector2::Scale(size, pivot), size};
}

Rect RectLayout::GetScreenRect() const {
    return FrameOf(*gameObject()).ScreenRect();
}

LayoutFrame RectLayout::ChildFrame(const LayoutFrame& parent, const GameObject& child) {
    return ChildFrame(parent, child, child.GetComponent<RectLayout>());
}

LayoutFrame RectLayout::ChildFrame(const LayoutFrame& parent, const GameObject& child,
                                   const RectLayout* layout) {
    // Without a layout the child's local scale is not applied either.
    if (!layout) return parent;
    const Rect rect = layout->RectIn(parent.rect);
    const Vector2 pivotPoint = rect.min() + Vector2::Scale(rect.size(), layout->pivot);
    const Vector3 s = child.transform()->localScale();
    const Vector2 k(s.x, s.y);
    // The child's layout point x sits at pivot + k (x - pivot) in the parent's layout units.
    LayoutFrame frame;
    frame.rect = rect;
    // Expanding that formula leaves the constant pivot - k pivot, which becomes the offset. With
    // pivot 50 and k 0.5 it is 25, so x = 50 stays at 50 and x = 0 lands on 25.
    frame.offset = parent.ToScreen(pivotPoint - Vector2::Scale(k, pivotPoint));
    frame.scale = Vector2::Scale(parent.scale, k);
    return frame;
}

LayoutFrame RectLayout::FrameOf(const GameObject& object) {
    std::vector<const GameObject*> chain;
    const Canvas* canvas = nullptr;
    for (const GameObject* g = &object; g; g = g->parent()) {
        // The root canvas stays out of the chain: RootFrame already stands for it, and ChildFrame
        // would apply its layout on top.
        if (const Canvas* c = g->GetComponent<Canvas>(); c && c->isRootCanvas()) {
            canvas = c;
            break;
        }
        chain.push_back(g);
    }
    LayoutFrame frame;
    if (canvas) {
        frame = canvas->RootFrame();
    } else {
        const Engine* engine = object.engine();
        const Screen screen = engine ? engine->screen() : Screen{};
        frame.rect = Rect(0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height));
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) frame = ChildFrame(frame, **it);
    return frame;
}

}  // namespace engine
