/*
 * Keeps a process-wide list of enabled canvases and works out how layout units map to screen
 * pixels. Enabling adds a canvas to the list, disabling or destroying removes it, and Enabled
 * filters the list by engine. RootFrame combines ScreenSize and scaleFactor into the frame in
 * which child widgets are laid out.
 */
#include "engine/ui/Canvas.h"
#include "engine/resources/Registration.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

VQ_REGISTER_ENUM(CanvasRenderMode, {CanvasRenderMode::ScreenSpaceOverlay, "ScreenSpaceOverlay"},
                 {CanvasRenderMode::WorldSpace, "WorldSpace"})
VQ_REGISTER_ENUM(CanvasScaleMode, {CanvasScaleMode::ConstantPixelSize, "ConstantPixelSize"},
                 {CanvasScaleMode::ScaleWithScreenSize, "ScaleWithScreenSize"})
namespace {
// Every engine's enabled canvases; engines run on one thread.
std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
}  // namespace

// A canvas torn down without its disable step (a world that goes at once) leaves the list too.
Canvas::~Canvas() {
    std::erase(EnabledCanvases(), this);
}

void Canvas::OnEnable() {
    std::vector<Canvas*>& canvases = EnabledCanvases();
    // The search keeps each canvas in the list once, so Enabled never returns duplicates.
    if (std::find(canvases.begin(), canvases.end(), this) == canvases.end()) canvases.push_back(this);
}

void Canvas::OnDisable() {
    std::erase(EnabledCanvases(), this);
}

std::vector<Canvas*> Canvas::Enabled(const Engine& engine) {
    // A fresh list, so enabling or disabling canvases while walking it does not invalidate the
    // iteration.
    std::vector<Canvas*> out;
    for (Canvas* c : EnabledCanvases())
        if (c->engine() == &engine) out.push_back(c);
    return out;
}

VQ_REGISTER_COMPONENT(Canvas, field(&Canvas::renderMode, "renderMode"),
                      field(&Canvas::worldCamera, "worldCamera"),
                      field(&Canvas::sortingOrder, "sortingOrder"), field(&Canvas::scaleMode, "scaleMode"),
                      field(&Canvas::referenceResolution, "referenceResolution"),
                      field(&Canvas::matchWidthOrHeight, "matchWidthOrHeight"),
                      field(&Canvas::constantScaleFactor, "constantScaleFactor"))

namespace {

constexpr float kSmallestScale = 1e-4f;

// NaN, infinity, zero and negatives all become the smallest scale, which keeps the divisions and
// logarithms below finite.
float Positive(float value) {
    return std::isfinite(value) && value > kSmallestScale ? value : kSmallestScale;
}

}  // namespace

Vector2 Canvas::ScreenSize() const {
    const Engine* e = engine();
    const Screen screen = e ? e->screen() : Screen{};
    // At least one pixel each way, since log2 of a zero size would be minus infinity.
    return {static_cast<float>(std::max(1, screen.width)), static_cast<float>(std::max(1, screen.height))};
}

float Canvas::scaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return Positive(constantScaleFactor);
    const Vector2 screen = ScreenSize();
    const float logWidth = std::log2(screen.x / Positive(referenceResolution.x));
    const float logHeight = std::log2(screen.y / Positive(referenceResolution.y));
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending logarithms multiplies ratios: a 624 x 2688 screen on a 1248 x 2688 reference gives
    // -1 and 0, so match 0.5 yields 2^-0.5, about 0.71.
    return Positive(std::exp2(logWidth + (logHeight - logWidth) * match));
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* g = gameObject()->parent(); g; g = g->parent())
        if (g->GetComponent<Canvas>()) return false;
    return true;
}

LayoutFrame Canvas::RootFrame() const {
    const float scale = scaleFactor();
    const Vector2 screen = ScreenSize();
    LayoutFrame frame;
    // Dividing by the scale gives layout units: 2496 pixels at scale 2 are 1248 units wide.
    frame.rect = Rect(0.0f, 0.0f, screen.x / scale, screen.y / scale);
    frame.scale = {scale, scale};
    return frame;
}

}  // namespace engine
