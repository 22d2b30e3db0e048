/*
 * Finds the game's FightHost through the shared GAME registry entry.
 */
#include "combat/Fight/FightHost.h"

#include "framework/Core/VQBehaviour.h"

namespace Velquin {

FightHost* FightHost::OfRegisteredGame() {
    return VQBehaviour::EntryAs<FightHost>(VQBehaviour::GAME);
}

}  // namespace Velquin
