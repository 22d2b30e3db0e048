#pragma once
// The interface's own sounds: a click for every button of the scene, a pop when a bubble comes
// onto the main board, the reward sound when the results put items onto it, and a whoosh when the
// boards slide away into a fight and back home. They go through GameSounds, so the player's sound
// switch silences them.
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/Core/GameStateEvents.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class MergeGrid;
class MergeGridObject;

class InterfaceSounds : public VQBehaviour {
public:
    InterfaceSounds() = default;
    // A copy listens on its own once it starts.
    InterfaceSounds(const InterfaceSounds& other) : VQBehaviour(other) {}
    ~InterfaceSounds() override;

protected:
    void Start() override;

private:
    void OnStateChange(GameStates state);
    void OnAddObject(MergeGridObject* object);

    std::vector<engine::ScopedConnection> _connections;
    GameStates _state = GameStates::None;
};

}  // namespace Velquin
