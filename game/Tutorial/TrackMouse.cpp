/*
 * Keeps an interface picture under the pointer. Start settles which canvas it lives in; Update
 * then turns the pointer's pixels into an anchored position and plays a scale tween on the press
 * and release edges. Until a canvas is set, Update leaves the picture alone.
 */
#include "game/Tutorial/TrackMouse.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectLayout.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(TrackMouse, field(&TrackMouse::myCanvas, "myCanvas"))

namespace {
constexpr float kPressedScale = 1.75f;
constexpr float kReleasedScale = 2.0f;
constexpr float kScaleTime = 0.25f;
}  // namespace

void TrackMouse::Start() {
    VQBehaviour::Start();
    if (myCanvas) return;
    Game* g = GAME.get();
    MenuGame* menu = g ? g->menuGame.get() : nullptr;
    engine::GameObject* parent = menu ? menu->gameObject()->parent() : nullptr;
    engine::Canvas* canvas = parent ? parent->GetComponent<engine::Canvas>() : nullptr;
    if (!canvas) {
        DebugLogWarning("TrackMouse : no canvas to move in", this);
        return;
    }
    myCanvas = canvas;
    gameObject()->SetParent(parent, false);
}

void TrackMouse::Update() {
    VQBehaviour::Update();
    engine::Input* input = engine()->FindSystem<engine::Input>();
    if (!input || !myCanvas) return;
    PlaceAt(input->pointerPosition());
    if (input->GetPointerDown()) engine::Tweens::Scale(*transform(), kPressedScale, kScaleTime);
    if (input->GetPointerUp()) engine::Tweens::Scale(*transform(), kReleasedScale, kScaleTime);
}

void TrackMouse::PlaceAt(engine::Vector2 screen) {
    engine::GameObject* parent = gameObject()->parent();
    engine::RectLayout* layout = gameObject()->GetComponent<engine::RectLayout>();
    if (!parent || !layout) return;
    const engine::LayoutFrame frame = engine::RectLayout::FrameOf(*parent);
    // A parent shrunk to zero on either axis has no inverse mapping, so the picture keeps its last
    // position.
    if (frame.scale.x == 0.0f || frame.scale.y == 0.0f) return;
    // Undoes the parent's frame: with offset (100, 50) and scale (2, 2), the pixel (300, 250)
    // becomes the local point (100, 100).
    const engine::Vector2 local((screen.x - frame.offset.x) / frame.scale.x,
                                (screen.y - frame.offset.y) / frame.scale.y);
    // The pivot sits at the pivot-weighted point between the anchors, moved by anchoredPosition.
    const engine::Vector2 anchorMin =
        frame.rect.min() + engine::Vector2::Scale(frame.rect.size(), layout->anchorMin);
    const engine::Vector2 anchorMax =
        frame.rect.min() + engine::Vector2::Scale(frame.rect.size(), layout->anchorMax);
    // For a parent 100 wide starting at x = -50, anchors 0 and 1 give -50 and 50, and a pivot of
    // 0.25 puts the anchor point at -25. A local x of 10 then needs an anchored x of 35.
    const engine::Vector2 anchorPoint =
        anchorMin + engine::Vector2::Scale(anchorMax - anchorMin, layout->pivot);
    layout->anchoredPosition = local - anchorPoint;
}

}  // namespace Velquin
