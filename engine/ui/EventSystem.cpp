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
    // A few dozen types are met over and over: a small table by address answers most before the map.
    KindSlot& slot = _recentKinds[(reinterpret_cast<uintptr_t>(type) >> 4) % kRecentKinds];
    if (slot.type == type) return slot.kind;
    auto it = _kinds.find(type);
    if (it == _kinds.end()) {
        unsigned char kind = kOther;
        if (dynamic_cast<const Graphic*>(&component)) kind |= kGraphic;
        if (dynamic_cast<const RectLayout*>(&component)) kind |= kLayout;
        if (dynamic_cast<const Canvas*>(&component)) kind |= kCanvas;
        it = _kinds.emplace(type, static_cast<Kind>(kind)).first;
    }
    slot = {type, it->second};
    return it->second;
}

LayoutFrame EventSystem::FrameIn(const LayoutFrame& parentFrame, const GameObject& object) const {
    const RectLayout* layout = nullptr;
    for (const auto& component : object.components())
        if (KindOf(*component) & kLayout) {
            layout = static_cast<const RectLayout*>(component.get());
            break;
        }
    return RectLayout::ChildFrame(parentFrame, object, layout);
}

void EventSystem::Collect(const GameObject& object, const LayoutFrame& parentFrame, Vector2 point,
                          int sortingOrder, int& depth, std::vector<RaycastResult>& hits) const {
    if (!object.activeInHierarchy()) return;
    // Walked for every pointer every frame: the components are looked at in place, with no list made.
    const auto& components = object.components();
    const LayoutFrame frame = FrameIn(parentFrame, object);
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

bool EventSystem::IsRootCanvas(const Canvas& canvas) const {
    // The canvas test of every component of every parent, with the kind kept per type.
    for (const GameObject* g = canvas.gameObject()->parent(); g; g = g->parent())
        for (const auto& component : g->components())
            if (KindOf(*component) & kCanvas) return false;
    return true;
}

std::vector<const Canvas*> EventSystem::CanvasesInDrawOrder() const {
    std::vector<const Canvas*> out;
    for (const Canvas* c : Canvas::Enabled(engine()))
        if (c->renderMode == CanvasRenderMode::ScreenSpaceOverlay && c->isActiveAndEnabled() &&
            IsRootCanvas(*c))
            out.push_back(c);
    if (out.size() < 2) return out;
    // By sorting order; the scene paths that order equal sorting orders are made only for those.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    std::vector<GameObject*> roots;
    for (auto first = out.begin(); first != out.end();) {
        auto last = std::find_if(first, out.end(),
                                 [&](const Canvas* c) { return c->sortingOrder != (*first)->sortingOrder; });
        if (last - first > 1) {
            if (roots.empty()) roots = engine().Roots();
            std::vector<std::pair<std::vector<int>, const Canvas*>> tied;
            for (auto it = first; it != last; ++it) tied.emplace_back(ScenePath(**it, roots), *it);
            std::sort(tied.begin(), tied.end(),
                      [](const auto& x, const auto& y) { return x.first < y.first; });
            for (const auto& entry : tied) *first++ = entry.second;
        }
        first = last;
    }
    return out;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results.clear();
    int depth = 0;
    for (const Canvas* canvas : CanvasesInDrawOrder()) {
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

bool EventSystem::IsHit(const Component& component, const LayoutFrame& frame, Vector2 point) const {
    if (!(KindOf(component) & kGraphic)) return false;
    const Graphic& graphic = static_cast<const Graphic&>(component);
    return graphic.raycastTarget && graphic.isActiveAndEnabled() && frame.ScreenRect().Contains(point);
}

GameObject* EventSystem::FrontMostWithin(const GameObject& object, const LayoutFrame& frame,
                                         Vector2 point) const {
    // Later children draw over earlier ones, and all of them over the object's own graphics.
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = FrontMostIn(**it, frame, point)) return hit;
    const auto& components = object.components();
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (IsHit(**it, frame, point)) return (*it)->gameObject();
    return nullptr;
}

GameObject* EventSystem::FrontMostIn(const GameObject& object, const LayoutFrame& parentFrame,
                                     Vector2 point) const {
    if (!object.activeInHierarchy()) return nullptr;
    return FrontMostWithin(object, FrameIn(parentFrame, object), point);
}

GameObject* EventSystem::FrontMostAt(Vector2 point) const {
    const std::vector<const Canvas*> canvases = CanvasesInDrawOrder();
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c)
        if (GameObject* hit = FrontMostWithin(*(*c)->gameObject(), (*c)->RootFrame(), point)) return hit;
    return nullptr;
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
    return FrontMostAt(input->pointerPosition()) != nullptr;
}

Selectable* EventSystem::HandlerAt(Vector2 screenPoint) const {
    // Only the front-most hit counts: searched from the front, it ends at the first hit.
    GameObject* front = FrontMostAt(screenPoint);
    return front ? FindHandler(front) : nullptr;
}

void EventSystem::OnInput() {
    // Looked up, not made: making a system while the engine walks its systems is not allowed.
    Input* input = engine().FindSystem<Input>();
    if (!input) return;
    input->LatchFrame();
    // The events move the hover along themselves.
    _hoverStale = false;
    for (const InputEvent& e : input->pointerEvents()) HandlePointerEvent(e);
    // Hover only tints widgets: it is looked for when someone asks for it (the renderer, after the
    // frame), not cast again every frame for a pointer that may not have moved.
    _hoverStale = true;
}

void EventSystem::RefreshHover() {
    if (!_hoverStale) return;
    _hoverStale = false;
    if (const Input* input = engine().FindSystem<Input>()) UpdateHover(input->pointerPosition());
}

Selectable* EventSystem::hoveredSelectable() {
    RefreshHover();
    return _hovered.get();
}

void EventSystem::OnSceneUnload() {
    _pressed = nullptr;
    _hovered = nullptr;
    _hoverStale = false;
}

void EventSystem::HandlePointerEvent(const InputEvent& e) {
    _data.delta = e.position - _data.position;
    _data.position = e.position;
    if (e.kind == InputEventKind::PointerDown) PointerDown(e.position);
    if (e.kind == InputEventKind::PointerMove) PointerMove(e.position);
    if (e.kind == InputEventKind::PointerUp) PointerUp(e.position);
}

void EventSystem::UpdateHover(Vector2 position) {
    ++_hoverSearches;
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
