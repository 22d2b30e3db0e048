/*
 * Finds the GAME entry's object through EntryAs and returns its GameStateEvents side.
 */
#include "framework/Core/GameStateEvents.h"

#include "framework/Core/VQBehaviour.h"

namespace Velquin {

GameStateEvents* GameStateEvents::OfRegisteredGame() {
    return VQBehaviour::EntryAs<GameStateEvents>(VQBehaviour::GAME);
}

}  // namespace Velquin
