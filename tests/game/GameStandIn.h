#pragma once
// The smallest piece of the game state machine the camera rig's tests need: it registers as GAME
// and raises onStateChange when its state changes (an unchanged state raises nothing). The
// state machine itself replaces it.
#include "framework/Core/VQBehaviour.h"
#include "game/GameFlow/GameStateEvents.h"

namespace Velquin {

class Game : public VQBehaviour, public GameStateEvents {
public:
    GameStates state() const { return _state; }
    void SetState(GameStates state) {
        if (state == _state) return;
        _state = state;
        onStateChange.Raise(state);
    }

protected:
    void Awake() override {
        VQBehaviour::Awake();
        SetGame(this);
    }

private:
    GameStates _state = GameStates::None;
};

}  // namespace Velquin
