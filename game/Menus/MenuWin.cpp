#include "game/Menus/MenuWin.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuWin)

MenuWin::~MenuWin() = default;

}  // namespace Velquin
