/*
 * Looks up the GAME registry entry and cross-casts its object to the events interface, giving null
 * when either step fails.
 */
#include "game/GameFlow/GameStateEvents.h"

#include "framework/Core/VQBehaviour.h"

namespace Velquin {

GameStateEvents* GameStateEvents::OfRegisteredGame() {
    const auto& token = VQBehaviour::GAME.token();
    if (!token || !token->object) return nullptr;
    return dynamic_cast<GameStateEvents*>(token->object);
}

}  // namespace Velquin
