/*
 * Defines the accessor pair through which behaviours share one GAME pointer.
 */
#include "GameStandIn.h"

namespace Velquin {

Game* VQBehaviour::game() const { return GAME.get(); }
void VQBehaviour::SetGame(Game* g) { GAME = g; }

}  // namespace Velquin
