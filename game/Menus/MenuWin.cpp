/*
 * Adds MenuWin to the component registry with no authored fields.
 */
#include "game/Menus/MenuWin.h"

#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuWin)

MenuWin::~MenuWin() = default;

}  // namespace Velquin
