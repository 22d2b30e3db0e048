#include "game/Menus/MenuLose.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuLose)

MenuLose::~MenuLose() = default;

}  // namespace Velquin
