#include "game/Menus/MenuHome.h"

#include "engine/ui/Button.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(MenuHome, field(&MenuHome::bPlay, "bPlay"), field(&MenuHome::bSetting, "bSetting"))

}  // namespace Velquin
