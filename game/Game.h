#pragma once
// The game's phase and the scene references other components reach through GAME; registered at
// creation. The fields and operations the fight needs so far; the whole-game work adds the rest.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/Registration.h"
#include "framework/Core/VQBehaviour.h"
#include "game/GameFlow/GameStateEvents.h"

namespace engine {
class Image;
class Joystick;
}  // namespace engine

namespace Velquin {

class EquipmentSlot;
class Map;
class MenuGame;
class MenuHome;
class MergeGrid;
class UnlockTypeMergeSlot;

class Game : public VQBehaviour, public GameStateEvents {
public:
    using States = GameStates;

    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::Joystick> j;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuHome> menuHome;
    engine::Ref<MergeGrid> equipmentMergeGrid;
    engine::Ref<UnlockTypeMergeSlot> unlockTypeMergeSlot;
    engine::Ref<engine::Image> iUnlockTypeMergeSlot;
    engine::Ref<EquipmentSlot> handSlot;
    engine::Ref<EquipmentSlot> headSlot;

    States state() const { return _state; }
    // Stores the new state and raises onStateChange; assigning the current state does nothing.
    void SetState(States value);
    Map* map() const;
    void SetMap(Map* instance);

    // Only while playing; a late death changes nothing.
    void Win();
    void Lose();
    // The home screen's unlocked layout (play button, equipment board) or the unlock slot instead.
    void ShowUnlockedHomeUI(bool show);

protected:
    void Awake() override;

private:
    VQ_REGISTRATION_ACCESS(Game)

    States _state = States::None;
    engine::Ref<Map> _map;
};

}  // namespace Velquin
