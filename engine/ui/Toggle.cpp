/*
 * Flips a stored flag on a click while interactable, and reports real changes.
 */
#include "engine/ui/Toggle.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(Toggle, base<Selectable>(), field(&Toggle::_isOn, "isOn"))

void Toggle::SetIsOn(bool on) {
    if (on == _isOn) return;
    _isOn = on;
    // Raised after storing, so listeners read the new state.
    onValueChanged.Raise(on);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!_isOn);
}

}  // namespace engine
