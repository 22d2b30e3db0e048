#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectLayout.h"

namespace engine {

namespace {

// The first active, enabled widget taking pointer input on the object or its parents.
Selectable* FindHandler(GameObject* object) {
    for (GameObject* g = object; g; g = g->parent())
        for (Selectable* s : g->GetComponents<Selectable>())
            if (s->isActiveAndEnabled()) return s;
    return nullptr;
}

// Sibling indices from the scene's roots down to the object: ordered, these give the order of a walk
// of the scene.
std::vector<int> ScenePath(const GameObject& object, const std::vector<GameObject*>& roots) {
    std::vector<int> path;
    const GameObject* g = &object;
    for (; g->parent(); g = g->parent()) path.push_back(g->SiblingIndex());
    path.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), g) - roots.begin()));
    std::reverse(path.begin(), path.end());
    return path;
}

// The scene path of a component's object, then its place among the object's components.
std::vector<int> ScenePath(const Component& component, const std::vector<GameObject*>& roots) {
    std::vector<int> path = ScenePath(*component.gameObject(), roots);
    const auto& list = component.gameObject()->components();
    const auto it =
        std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == &component; });
    path.push_back(static_cast<int>(it - list.begin()));
    return path;
}

}  // namespace

EventSystem::Kind EventSystem::KindOf(const Component& component) const {
    const std::type_info* type = &typeid(component);
    auto it = _kinds.find(type);
    if (it == _kinds.end()) {
        unsigned char kind = kOther;
        if (dynamic_cast<const Graphic*>(&component)) kind |= kGraphic;
        if (dynamic_cast<const RectLayout*>(&component)) kind |= kLayout;
        it = _kinds.emplace(type, static_cast<Kind>(kind)).first;
    }
    return it->second;
}

void EventSystem::Collect(const GameObject& object, const LayoutFrame& parentFrame, Vector2 point,
                          int sortingOrder, int& depth, std::vector<RaycastResult>& hits) const {
    if (!object.activeInHierarchy()) return;
    // Walked for every pointer every frame: the components are looked at in place, with no list made.
    const auto& components = object.components();
    const RectLayout* layout = nullptr;
    for (const auto& component : components)
        if (KindOf(*component) & kLayout) {
            layout = static_cast<const RectLayout*>(component.get());
            break;
        }
    const LayoutFrame frame = RectLayout::ChildFrame(parentFrame, object, layout);
    for (const auto& component : components) {
        if (!(KindOf(*component) & kGraphic)) continue;
        Graphic* graphic = static_cast<Graphic*>(component.get());
        ++depth;
        if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
        if (!frame.ScreenRect().Contains(point)) continue;
        GameObject* go = graphic->gameObject();
        hits.push_back(RaycastResult{go, graphic, go->layer(), sortingOrder, depth, point});
    }
    for (const auto& child : object.children()) Collect(*child, frame, point, sortingOrder, depth, hits);
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    std::vector<Canvas*> enabled = Canvas::Enabled(engine());
    std::erase_if(enabled, [](const Canvas* c) {
        return !c->isActiveAndEnabled() || c->renderMode != CanvasRenderMode::ScreenSpaceOverlay ||
               !c->isRootCanvas();
    });
    // By sorting order, equal orders in scene order.
    struct Ordered {
        const Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Ordered> canvases;
    canvases.reserve(enabled.size());
    if (enabled.size() == 1) {
        canvases.push_back({enabled.front(), {}});
    } else if (!enabled.empty()) {
        const std::vector<GameObject*> roots = engine().Roots();
        for (const Canvas* c : enabled) canvases.push_back({c, ScenePath(*c, roots)});
    }
    std::sort(canvases.begin(), canvases.end(), [](const Ordered& a, const Ordered& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder) return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });
    int depth = 0;
    for (const Ordered& entry : canvases) {
        const Canvas* canvas = entry.canvas;
        const GameObject& root = *canvas->gameObject();
        LayoutFrame frame = canvas->RootFrame();
        // The canvas's own graphics fill the screen; its children lay out inside it.
        for (Graphic* graphic : root.GetComponents<Graphic>()) {
            ++depth;
            if (!graphic->raycastTarget || !graphic->isActiveAndEnabled()) continue;
            if (!frame.ScreenRect().Contains(data.position)) continue;
            results.push_back(RaycastResult{canvas->gameObject(), graphic, root.layer(), canvas->sortingOrder,
                                            depth, data.position});
        }
        for (const auto& child : root.children())
            Collect(*child, frame, data.position, canvas->sortingOrder, depth, results);
    }
    // Canvases were walked in draw order, so the last hit is the front-most.
    std::reverse(results.begin(), results.end());
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) const {
    std::vector<RaycastResult> results;
    PointerEventData data;
    data.position = screenPoint;
    RaycastAll(data, results);
    return results;
}

bool EventSystem::IsPointerOverGameObject() const {
    const Input* input = engine().FindSystem<Input>();
    if (!input) return false;
    return !RaycastAll(input->pointerPosition()).empty();
}

Selectable* EventSystem::HandlerAt(Vector2 screenPoint) const {
    std::vector<RaycastResult> hits = RaycastAll(screenPoint);
    if (hits.empty()) return nullptr;
    return FindHandler(hits.front().gameObject.get());
}

void EventSystem::OnInput() {
    // Looked up, not made: making a system while the engine walks its systems is not allowed.
    Input* input = engine().FindSystem<Input>();
    if (!input) return;
    input->LatchFrame();
    for (const InputEvent& e : input->pointerEvents()) HandlePointerEvent(e);
    UpdateHover(input->pointerPosition());
}

void EventSystem::OnSceneUnload() {
    _pressed = nullptr;
    _hovered = nullptr;
}

void EventSystem::HandlePointerEvent(const InputEvent& e) {
    _data.delta = e.position - _data.position;
    _data.position = e.position;
    if (e.kind == InputEventKind::PointerDown) PointerDown(e.position);
    if (e.kind == InputEventKind::PointerMove) PointerMove(e.position);
    if (e.kind == InputEventKind::PointerUp) PointerUp(e.position);
}

void EventSystem::UpdateHover(Vector2 position) {
    Selectable* now = HandlerAt(position);
    Selectable* before = _hovered.get();
    if (now == before) return;
    _hovered = now;
    if (before) before->OnPointerExit(_data);
    if (now) now->OnPointerEnter(_data);
}

void EventSystem::PointerDown(Vector2 position) {
    _data.pressPosition = position;
    UpdateHover(position);
    Selectable* target = HandlerAt(position);
    _pressed = target;
    if (target) target->OnPointerDown(_data);
}

void EventSystem::PointerMove(Vector2 position) {
    UpdateHover(position);
    if (Selectable* pressed = _pressed.get(); pressed && pressed->isActiveAndEnabled())
        pressed->OnDrag(_data);
}

void EventSystem::PointerUp(Vector2 position) {
    Selectable* pressed = _pressed.get();
    _pressed = nullptr;
    if (!pressed) return;
    pressed->OnPointerUp(_data);
    // The release handlers may have changed the widgets; look again at what is under the pointer.
    if (HandlerAt(position) == pressed && pressed->IsInteractable()) pressed->OnPointerClick(_data);
}

}  // namespace engine
