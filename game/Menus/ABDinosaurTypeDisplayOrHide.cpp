/*
 * Compares the game's variant flag with the authored flag once, in Awake, and deactivates the
 * object on a mismatch. It never activates anything, so the Game must already be registered by
 * then.
 */
#include "game/Menus/ABDinosaurTypeDisplayOrHide.h"

#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"
#include "game/Game.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(ABDinosaurTypeDisplayOrHide,
                      field(&ABDinosaurTypeDisplayOrHide::isABObect, "isABObect"))

void ABDinosaurTypeDisplayOrHide::Awake() {
    VQBehaviour::Awake();
    Game* g = GAME.get();
    if (!g) {
        DebugLogError("ABDinosaurTypeDisplayOrHide : no game registered yet, the object stays as authored",
                      this);
        return;
    }
    if (g->ABDinosaurType() != isABObect) gameObject()->SetActive(false);
}

}  // namespace Velquin
