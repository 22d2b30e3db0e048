#pragma once
// The game's phases and the event raised when the phase changes: what the game state machine
// offers the components that follow the phase (the camera rig, the enemy, running skills, the
// fighters). The state machine derives from it, so every room below the game reaches it through the
// registry entry GAME without the state machine's own header.
#include "engine/core/Event.h"

namespace Velquin {

enum class GameStates { None = 0, Home = 1, Playing = 2, Lose = 3, Win = 4 };

class GameStateEvents {
public:
    virtual ~GameStateEvents() = default;

    // Raised with the new state, before anything else the change does.
    engine::Event<GameStates> onStateChange;

    virtual GameStates state() const = 0;

    // The events of the game registered as GAME, or null when there is none.
    static GameStateEvents* OfRegisteredGame();
};

}  // namespace Velquin
