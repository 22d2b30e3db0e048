#pragma once
// The root of a tree of interface widgets: where it draws (over the screen or in the world), its
// draw order among canvases, and the scaling of its layout units to screen pixels.
//
// With ScaleWithScreenSize the layout works in units of the reference resolution (portrait 1248 x
// 2688): the scale is the ratio of the screen to the reference, taken on the width, on the height,
// or between the two (matchWidthOrHeight 0 = width, 1 = height, blended on a log scale so that a
// screen twice as wide and half as tall stays at scale 1 with 0.5). A canvas under another canvas
// is part of its parent's tree.
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/LayoutFrame.h"

namespace engine {

enum class CanvasRenderMode { ScreenSpaceOverlay, WorldSpace };
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
public:
    Canvas() = default;
    Canvas(const Canvas&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~Canvas() override;

    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    // The camera a world-space canvas is seen through.
    Ref<Camera> worldCamera;
    // Overlay canvases draw in increasing order (equal orders in scene order); later ones are on top.
    int sortingOrder = 0;

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1248.0f, 2688.0f};
    float matchWidthOrHeight = 0.0f;
    // Pixels per layout unit with ConstantPixelSize.
    float constantScaleFactor = 1.0f;

    // Screen pixels per layout unit (always positive).
    float scaleFactor() const;
    // No canvas among its parents.
    bool isRootCanvas() const;
    // The whole screen in layout units, mapped to pixels.
    LayoutFrame RootFrame() const;

    // The canvases of `engine` that are active and enabled, in no particular order: what pointer
    // input looks through every frame, without walking the scene.
    static std::vector<Canvas*> Enabled(const Engine& engine);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 ScreenSize() const;
};

}  // namespace engine
