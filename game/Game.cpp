#include "game/Game.h"

#include "combat/Equipment/EquipmentSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "framework/Resources/Map.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(Game, field(&Game::joystick, "joystick"), field(&Game::j, "j"),
                      field(&Game::menuGame, "menuGame"), field(&Game::menuHome, "menuHome"),
                      field(&Game::equipmentMergeGrid, "equipmentMergeGrid"),
                      field(&Game::unlockTypeMergeSlot, "unlockTypeMergeSlot"),
                      field(&Game::iUnlockTypeMergeSlot, "iUnlockTypeMergeSlot"),
                      field(&Game::handSlot, "handSlot"), field(&Game::headSlot, "headSlot"))

Game* VQBehaviour::game() const { return GAME.get(); }
void VQBehaviour::SetGame(Game* g) { GAME = g; }

Map* Game::map() const { return _map.get(); }
void Game::SetMap(Map* instance) { _map = instance; }

void Game::Awake() {
    VQBehaviour::Awake();
    SetGame(this);
    if (engine::GameObject* stick = joystick.get()) stick->SetActive(false);
}

void Game::SetState(States value) {
    if (value == _state) return;
    _state = value;
    onStateChange.Raise(value);
}

void Game::Win() {
    Game* g = GAME.get();
    if (g && g->_state == States::Playing) g->SetState(States::Win);
}

void Game::Lose() {
    Game* g = GAME.get();
    if (g && g->_state == States::Playing) g->SetState(States::Lose);
}

namespace {
template <class C>
void SetObjectActive(const engine::Ref<C>& component, bool active) {
    if (C* c = component.get()) c->gameObject()->SetActive(active);
}
}  // namespace

void Game::ShowUnlockedHomeUI(bool show) {
    if (MenuHome* home = menuHome.get()) SetObjectActive(home->bPlay, show);
    SetObjectActive(iUnlockTypeMergeSlot, !show);
    SetObjectActive(unlockTypeMergeSlot, !show);
    SetObjectActive(equipmentMergeGrid, show);
}

}  // namespace Velquin
