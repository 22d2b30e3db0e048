/*
 * Adds Shortcut to the component registry with no authored fields.
 */
#include "game/Menus/Shortcut.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Shortcut)

Shortcut::~Shortcut() = default;

}  // namespace Velquin
