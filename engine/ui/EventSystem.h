#pragma once
// The interface event system: finds the widgets under a screen point and turns the primary
// pointer into presses, clicks, drags and hover on them.
//
// It runs in the engine's input step, right after the input system has latched the frame, and
// replays that frame's pointer events in order: a press goes to the front-most widget hit (or its
// nearest parent that takes pointer input); a release on the same widget is a click when it is
// still interactable and active; a held press drags a slider; a click flips a toggle. Only the
// front-most hit counts, so an image over a button blocks it. The scene set-up makes it once with
// engine.GetSystem<EventSystem>() (widgets do not make it themselves). World-space canvases are not
// hit. Main thread only.
#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Canvas;
class GameObject;
struct LayoutFrame;

class EventSystem final : public EngineSystem {
public:
    // Widgets under the point that are ray cast targets, active and enabled, on active overlay
    // canvases, front to back: higher canvas sorting order first, then what is drawn later
    // (later siblings and children over earlier ones and their parents).
    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;
    void RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const;
    // True while the pointer's current position is over a widget that is a ray cast target.
    bool IsPointerOverGameObject() const;

    // The widget the current press started on, and the one under the pointer (empty when none).
    Selectable* pressedSelectable() const { return _pressed.get(); }
    // The hovered widget is brought up to date on asking: after every frame's input, the first
    // question looks again under the pointer, whatever moved under it.
    Selectable* hoveredSelectable();
    void RefreshHover();
    // Searches for the widget under the pointer made for hover so far (pointer events and asks).
    uint64_t hoverSearches() const { return _hoverSearches; }

protected:
    int order() const override { return SystemOrder::kEventSystem; }
    void OnInput() override;
    void OnSceneUnload() override;

private:
    void Collect(const GameObject& object, const LayoutFrame& parentFrame, Vector2 point, int sortingOrder,
                 int& depth, std::vector<RaycastResult>& hits) const;
    // Whether the component is a widget graphic or a layout: the answers of the casts are kept per
    // dynamic type, since the ray cast asks them of every component under every canvas every frame.
    enum Kind : unsigned char { kOther = 0, kGraphic = 1, kLayout = 2, kCanvas = 4 };
    Kind KindOf(const Component& component) const;
    // The object's frame inside its parent's, by its own layout when it has one.
    LayoutFrame FrameIn(const LayoutFrame& parentFrame, const GameObject& object) const;
    // No parent of the canvas's object holds a canvas.
    bool IsRootCanvas(const Canvas& canvas) const;
    // Overlay root canvases that take the pointer, back to front.
    std::vector<const Canvas*> CanvasesInDrawOrder() const;
    // The object of the front-most hit under the point (what RaycastAll would list first), or none.
    GameObject* FrontMostAt(Vector2 point) const;
    GameObject* FrontMostIn(const GameObject& object, const LayoutFrame& parentFrame, Vector2 point) const;
    // The same below an object whose own frame is known (a canvas's root frame).
    GameObject* FrontMostWithin(const GameObject& object, const LayoutFrame& frame, Vector2 point) const;
    bool IsHit(const Component& component, const LayoutFrame& frame, Vector2 point) const;
    Selectable* HandlerAt(Vector2 screenPoint) const;
    void HandlePointerEvent(const InputEvent& e);
    void PointerDown(Vector2 position);
    void PointerMove(Vector2 position);
    void PointerUp(Vector2 position);
    void UpdateHover(Vector2 position);

    Ref<Selectable> _pressed;
    Ref<Selectable> _hovered;
    PointerEventData _data;
    bool _hoverStale = false;
    uint64_t _hoverSearches = 0;
    mutable std::unordered_map<const std::type_info*, Kind> _kinds;
    struct KindSlot {
        const std::type_info* type = nullptr;
        Kind kind = kOther;
    };
    static constexpr size_t kRecentKinds = 64;
    mutable std::array<KindSlot, kRecentKinds> _recentKinds{};
};

}  // namespace engine
