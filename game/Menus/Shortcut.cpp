#include "game/Menus/Shortcut.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Shortcut)

Shortcut::~Shortcut() = default;

}  // namespace Velquin
