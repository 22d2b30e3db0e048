#include "engine/ui/Selectable.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(Selectable, field(&Selectable::interactable, "interactable"),
                      field(&Selectable::targetGraphic, "targetGraphic"))

Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), targetGraphic(other.targetGraphic) {}

SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnDisable() {
    _pointerInside = false;
    _pointerDown = false;
}

}  // namespace engine
