#pragma once
// The game's phase and the scene references other components reach through GAME; registered at
// creation. Every phase change announces itself, switches the menus and runs the phase's actions:
// home rebuilds the level's map and may offer a bubble, playing opens the fight, win and lose report
// the end and open the results screen. The rooms below reach it through the interfaces it implements.
#include <cstdint>

#include "combat/Fight/FightHost.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/GameStateEvents.h"
#include "framework/Core/VQBehaviour.h"
#include "game/Results/RewardWaitingList.h"
#include "merge/Grid/HomeBoards.h"

namespace engine {
class Image;
class Joystick;
}  // namespace engine

namespace Velquin {

class DinosaurStatsUI;
class EquipmentSlot;
class Map;
class MenuGame;
class MenuHome;
class MenuLose;
class MenuWin;
class MergeGrid;
class ResultsScreen;
class UnlockTypeMergeSlot;

class Game : public VQBehaviour, public HomeBoards, public FightHost {
public:
    using States = GameStates;

    engine::Ref<engine::GameObject> joystick;
    engine::Ref<engine::Joystick> j;
    engine::Ref<MenuGame> menuGame;
    engine::Ref<MenuHome> menuHome;
    engine::Ref<MenuLose> menuLose;
    engine::Ref<MenuWin> menuWin;
    engine::Ref<ResultsScreen> resultsScreen;
    engine::Ref<DinosaurStatsUI> dinoStatsUI;
    // Receives bubbles, rewards and the first-launch item.
    engine::Ref<MergeGrid> mainMergeGrid;
    engine::Ref<MergeGrid> equipmentMergeGrid;
    engine::Ref<UnlockTypeMergeSlot> unlockTypeMergeSlot;
    engine::Ref<engine::Image> iUnlockTypeMergeSlot;
    engine::Ref<EquipmentSlot> handSlot;
    engine::Ref<EquipmentSlot> headSlot;
    // Chance (0..1) that a bubble is offered when the home screen opens.
    float spawnRate = 0.0f;
    // Bubbles get a tier from 0 to maxTierExcluded - 1.
    int32_t maxTierExcluded = 1;

    States state() const override { return _state; }
    // Stores the new state, raises onStateChange, then switches the menus and runs the state's
    // actions; assigning the current state does nothing.
    void SetState(States value);
    Map* map() const override;
    void SetMap(Map* instance);

    // Only while playing; a late death changes nothing.
    void Win();
    void Lose();
    // The fights opened so far; a death's delayed end is tied to the fight it happened in.
    int fightNumber() const override { return _fightNumber; }
    // Only while fight `fight` is on: an end scheduled in a fight the game has left (back, then
    // play again within the delay) does not end the next one.
    void Win(int fight) override;
    void Lose(int fight) override;
    // The home menu's play button: usable once a hand piece with a skill is worn, unless the level's
    // map has no enemy to fight.
    void SetPlayInteractable(bool interactable) override;
    // Whether the current map instance has its enemy.
    bool CanStartFight() const;
    // The home screen's unlocked layout (play button, equipment board) or the unlock slot instead.
    void ShowUnlockedHomeUI(bool show) override;
    // Replaces the map instance by a new one of the level's map and resets the player.
    void Reset();
    // Rewards the full main board could not take, placed as cells come free at home.
    RewardWaitingList& rewardsWaiting() { return _rewardsWaiting; }
    const RewardWaitingList& rewardsWaiting() const { return _rewardsWaiting; }
    // No item on either board, none worn and none waiting: the player would have no way forward.
    bool OwnsNothing() const;
    // The first-launch item and its hint, whenever the player owns nothing.
    void GrantFirstItemIfNothingOwned() override;
    // Whether the player is in the A/B sample "ResourceFamilies".
    bool ABResourceFamilies() const;
    bool ABDinosaurType() const { return !ABResourceFamilies(); }

    // The fields above as the boards and the fight see them.
    MergeGrid* MainBoard() const override;
    MergeGrid* EquipmentBoard() const override;
    UnlockTypeMergeSlot* UnlockSlot() const override;
    engine::Image* UnlockSlotIcon() const override;
    SkillHolder* FightSkillButton(bool offensive) const override;
    SkillHolder* PreviewSkillButton(bool offensive) const override;
    EquipmentSlot* HandSlot() const override;
    EquipmentSlot* HeadSlot() const override;
    engine::GameObject* JoystickObject() const override;
    engine::Joystick* FightJoystick() const override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    VQ_REGISTRATION_ACCESS(Game)

    void HideAllMenus();
    void OnHome();
    void OnPlaying();
    void OnFightEnded(bool isWin);
    void AddRandomBubble();
    // The first launch's item on the main board, with the tutorial's hand pointing at it.
    void StartFirstLaunch();

    States _state = States::None;
    int _fightNumber = 0;
    RewardWaitingList _rewardsWaiting;
    engine::Ref<Map> _map;
    // Set by Reset when the level's map is missing, refused or has no enemy.
    bool _noFight = false;
};

}  // namespace Velquin
