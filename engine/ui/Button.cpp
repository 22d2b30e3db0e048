/*
 * Raises onClick for a pointer click, checking first that the button is still interactable.
 */
#include "engine/ui/Button.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(Button, base<Selectable>())

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Raise();
}

}  // namespace engine
