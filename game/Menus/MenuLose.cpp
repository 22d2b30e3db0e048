/*
 * Registers the lose banner and anchors its destructor, adding no behaviour.
 */
#include "game/Menus/MenuLose.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuLose)

MenuLose::~MenuLose() = default;

}  // namespace Velquin
