#include "game/Audio/InterfaceSounds.h"

#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "engine/ui/Button.h"
#include "game/Game.h"
#include "merge/Audio/GameSounds.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Objects/BaseBubble.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(InterfaceSounds)

InterfaceSounds::~InterfaceSounds() = default;

void InterfaceSounds::Start() {
    VQBehaviour::Start();
    // Every button of the scene, shown or not yet: the settings panel and the results are inactive
    // until they open.
    for (engine::Button* button : engine()->FindObjectsOfType<engine::Button>(true))
        _connections.push_back(button->onClick.Subscribe(*this, [] { GameSounds::PlayClick(); }));
    Game* game = GAME.get();
    if (!game) return;
    _state = game->state();
    _connections.push_back(game->onStateChange.Subscribe(*this, [this](GameStates s) { OnStateChange(s); }));
    if (MergeGrid* board = game->mainMergeGrid.get())
        _connections.push_back(
            board->onAddObject.Subscribe(*this, [this](MergeGrid*, MergeGridObject* o) { OnAddObject(o); }));
}

void InterfaceSounds::OnStateChange(GameStates state) {
    const GameStates before = _state;
    _state = state;
    // The boards shrink away when a fight starts and come back when it is left.
    const bool intoFight = state == GameStates::Playing;
    const bool backHome =
        state == GameStates::Home && before != GameStates::None && before != GameStates::Home;
    if (intoFight || backHome) GameSounds::PlayWhoosh();
}

void InterfaceSounds::OnAddObject(MergeGridObject* object) {
    if (dynamic_cast<BaseBubble*>(object)) {
        GameSounds::PlayPop();
        return;
    }
    // While the results are up, what lands on the board is a reward (three at once sound once).
    if (_state == GameStates::Win || _state == GameStates::Lose) GameSounds::PlayReward();
}

}  // namespace Velquin
