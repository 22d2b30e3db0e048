/*
 * Derives the selection state from two flags that the pointer hooks set and OnDisable clears.
 * Reading the hover flag or the state first asks the event system to refresh hover.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "engine/ui/EventSystem.h"

namespace engine {

VQ_REGISTER_COMPONENT(Selectable, field(&Selectable::interactable, "interactable"),
                      field(&Selectable::targetGraphic, "targetGraphic"))

Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), targetGraphic(other.targetGraphic) {}

void Selectable::RefreshHover() const {
    Engine* e = engine();
    // Without an engine or event system the flags keep their last values.
    if (EventSystem* events = e ? e->FindSystem<EventSystem>() : nullptr) events->RefreshHover();
}

bool Selectable::isPointerInside() const {
    RefreshHover();
    return _pointerInside;
}

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    RefreshHover();
    // Pressed wins over hover, so a held widget stays pressed after the pointer slides off it.
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
}

}  // namespace engine
