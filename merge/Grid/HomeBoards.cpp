/*
 * Finds the boards by reading the GAME registry entry as HomeBoards.
 */
#include "merge/Grid/HomeBoards.h"

#include "framework/Core/VQBehaviour.h"

namespace Velquin {

HomeBoards* HomeBoards::OfRegisteredGame() {
    return VQBehaviour::EntryAs<HomeBoards>(VQBehaviour::GAME);
}

}  // namespace Velquin
