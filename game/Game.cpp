/*
 * Drives the game through its phases: SetState stores the new phase, tells the listeners, then
 * runs the handler that switches menus, boards, camera, joystick and player. Start enters home,
 * where Reset swaps in the level's map; playing opens a fight, and a win or a loss is accepted
 * only while that fight is on. References to menus, boards and managers are resolved at the point
 * of use and tested for null, so a scene that lacks one skips just that step. Rewards still
 * waiting for room are tried again during home frames.
 */
#include "game/Game.h"

#include <memory>

#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/resources/Registration.h"
#include "engine/resources/TemplateAsset.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "framework/Data/DataManager.h"
#include "framework/Resources/ResourcesManager.h"
#include "game/Camera/Cam.h"
#include "game/Hud/DinosaurStatsUI.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/MenuLose.h"
#include "game/Menus/MenuWin.h"
#include "game/Menus/SkillButton.h"
#include "game/Results/ResultsScreen.h"
#include "game/Tutorial/Tutorial.h"
#include "merge/Audio/GameSounds.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "services/ABTesting/ABTestingManager.h"
#include "services/Hub/VQManager.h"

namespace Velquin {

// Authored references and tuning values are listed here; the phase, the fight number, the current
// map and the waiting rewards are run-time state and stay out.
VQ_REGISTER_COMPONENT(Game, field(&Game::joystick, "joystick"), field(&Game::j, "j"),
                      field(&Game::menuGame, "menuGame"), field(&Game::menuHome, "menuHome"),
                      field(&Game::menuLose, "menuLose"), field(&Game::menuWin, "menuWin"),
                      field(&Game::resultsScreen, "resultsScreen"), field(&Game::dinoStatsUI, "dinoStatsUI"),
                      field(&Game::mainMergeGrid, "mainMergeGrid"),
                      field(&Game::equipmentMergeGrid, "equipmentMergeGrid"),
                      field(&Game::unlockTypeMergeSlot, "unlockTypeMergeSlot"),
                      field(&Game::iUnlockTypeMergeSlot, "iUnlockTypeMergeSlot"),
                      field(&Game::handSlot, "handSlot"), field(&Game::headSlot, "headSlot"),
                      field(&Game::spawnRate, "spawnRate"), field(&Game::maxTierExcluded, "maxTierExcluded"))

Game* VQBehaviour::game() const {
    return GAME.get();
}
void VQBehaviour::SetGame(Game* g) {
    GAME = g;
}

MergeGrid* Game::MainBoard() const {
    return mainMergeGrid.get();
}
MergeGrid* Game::EquipmentBoard() const {
    return equipmentMergeGrid.get();
}
UnlockTypeMergeSlot* Game::UnlockSlot() const {
    return unlockTypeMergeSlot.get();
}
engine::Image* Game::UnlockSlotIcon() const {
    return iUnlockTypeMergeSlot.get();
}
// Resolved through the fight menu at each call, so the result is null when either the menu or the
// chosen button is not set.
SkillHolder* Game::FightSkillButton(bool offensive) const {
    const MenuGame* menu = menuGame.get();
    return menu ? (offensive ? menu->bAttackSkill : menu->bSupportSkill).get() : nullptr;
}
SkillHolder* Game::PreviewSkillButton(bool offensive) const {
    const MenuGame* menu = menuGame.get();
    return menu ? (offensive ? menu->previewAttackSkill : menu->previewSupportSkill).get() : nullptr;
}
EquipmentSlot* Game::HandSlot() const {
    return handSlot.get();
}
EquipmentSlot* Game::HeadSlot() const {
    return headSlot.get();
}
engine::GameObject* Game::JoystickObject() const {
    return joystick.get();
}
engine::Joystick* Game::FightJoystick() const {
    return j.get();
}

Map* Game::map() const {
    return _map.get();
}
void Game::SetMap(Map* instance) {
    _map = instance;
}

// Registers the instance before Start, which reaches the game through GAME. The joystick stays
// hidden until a fight opens.
void Game::Awake() {
    VQBehaviour::Awake();
    SetGame(this);
    if (engine::GameObject* stick = joystick.get()) stick->SetActive(false);
}

void Game::SetState(States value) {
    // Repeating the current phase must not run its handler again: a second Playing would count
    // another fight, a second Home would rebuild the map.
    if (value == _state) return;
    _state = value;
    // Counted before the event, so a listener that reads fightNumber() already gets the new fight.
    // The first fight is 1; 0 means none has been opened.
    if (value == States::Playing) ++_fightNumber;
    // Listeners (camera rig, enemy, running skills) see the new state before anything else moves.
    onStateChange.Raise(value);
    switch (value) {
        case States::Home:
            OnHome();
            break;
        case States::Playing:
            OnPlaying();
            break;
        case States::Lose:
            OnFightEnded(false);
            break;
        case States::Win:
            OnFightEnded(true);
            break;
        // None is the starting value and has no handler, though setting it would still raise the
        // event.
        case States::None:
            break;
    }
}

// Win and Lose both require Playing, so when both fighters fall the first call decides: it has
// already stored the new phase when the second one arrives.
void Game::Win() {
    Game* g = GAME.get();
    if (g && g->_state == States::Playing) g->SetState(States::Win);
}

void Game::Lose() {
    Game* g = GAME.get();
    if (g && g->_state == States::Playing) g->SetState(States::Lose);
}

// A win scheduled in fight 3 that arrives during fight 4 is dropped because the numbers differ.
// Back at home the number is still 3, so there the Playing test in Win() has to drop it.
void Game::Win(int fight) {
    Game* g = GAME.get();
    if (g && g->_fightNumber == fight) g->Win();
}

void Game::Lose(int fight) {
    Game* g = GAME.get();
    if (g && g->_fightNumber == fight) g->Lose();
}

namespace {
// Switches the whole object that carries the component, not the component alone.
template <class C>
void SetObjectActive(const engine::Ref<C>& component, bool active) {
    if (C* c = component.get()) c->gameObject()->SetActive(active);
}
}  // namespace

// Reset has to judge the map before this can answer for it. Reset itself calls this only to turn
// the button off; it does not turn it on again when a later map is good.
void Game::SetPlayInteractable(bool interactable) {
    MenuHome* home = menuHome.get();
    // A level without an enemy to fight keeps the button off; Reset has logged why.
    if (engine::Button* play = home ? home->bPlay.get() : nullptr)
        play->interactable = interactable && !_noFight;
}

bool Game::CanStartFight() const {
    const Map* current = _map.get();
    return current && current->enemy;
}

// The two layouts are opposites, and each call sets every object of both, so nothing of the
// previous layout lingers.
void Game::ShowUnlockedHomeUI(bool show) {
    // The player's type set-up calls this once the type's stats are applied.
    if (DinosaurStatsUI* stats = show ? dinoStatsUI.get() : nullptr) stats->UpdateTextStats();
    if (MenuHome* home = menuHome.get()) SetObjectActive(home->bPlay, show);
    SetObjectActive(iUnlockTypeMergeSlot, !show);
    SetObjectActive(unlockTypeMergeSlot, !show);
    SetObjectActive(dinoStatsUI, show);
    SetObjectActive(equipmentMergeGrid, show);
}

namespace {
constexpr float kBoardShrinkTime = 0.5f;
// A fight sets the player camera to 20 and home sets it back to 5; win and lose leave it at 20.
// The priorities of other cameras have to be chosen with both values in mind.
constexpr int kPlayerCameraFight = 20;
constexpr int kPlayerCameraHome = 5;
constexpr const char* kResourceFamiliesSample = "ResourceFamilies";

// A template because the menus are unrelated Ref types here; it fits a class that has Hide().
template <class C>
void HideMenu(const engine::Ref<C>& menu) {
    if (C* m = menu.get()) m->Hide();
}

void SetPlayerCameraPriority(int priority) {
    Cam* rig = VQBehaviour::CAM.get();
    if (engine::VirtualCamera* vcam = rig ? rig->vcamPlayer.get() : nullptr) vcam->SetPriority(priority);
}

// Without a data manager the level counts as 1, which also keeps AddRandomBubble from offering
// anything.
int CurrentLevel() {
    DataManager* data = VQBehaviour::DATAMANAGER.get();
    return data ? data->GetLevel() : 1;
}
}  // namespace

// Each phase handler that displays a menu calls this first, so it need not know which phase was
// left.
void Game::HideAllMenus() {
    HideMenu(menuHome);
    HideMenu(menuGame);
    HideMenu(menuLose);
    HideMenu(menuWin);
    HideMenu(resultsScreen);
}

void Game::Start() {
    VQBehaviour::Start();
    // Loaded before home opens, because OnHome delivers these rewards and OwnsNothing counts them.
    // Later, a player whose only item is waiting would be taken for empty-handed.
    _rewardsWaiting.Load();
    Game* g = GAME.get();
    if (g) g->SetState(States::Home);
    GameUtils::VQManager* hub = VQMANAGER.get();
    // Not only the first launch: a save whose item was lost (a stop before the first save, an item
    // consumed by an unlock) would otherwise leave nothing to do, for good.
    if ((hub && hub->IsFirstTimeAppLaunched()) || OwnsNothing()) StartFirstLaunch();
}

void Game::Update() {
    VQBehaviour::Update();
    // Outside home the rewards keep waiting, since a fight shrinks the boards to nothing. With an
    // empty list the board is not searched for room.
    if (_state != States::Home || _rewardsWaiting.Count() == 0) return;
    if (MergeGrid* board = mainMergeGrid.get(); board && board->HasFreeSpace())
        _rewardsWaiting.Deliver(*engine(), *board);
}

namespace {
// Ordinary items only: a bubble is an offer, not something owned.
bool HoldsAnItem(const MergeGrid* board) {
    // A missing board, or one without a slot list, counts as holding nothing.
    if (!board || !board->list2DSlots()) return false;
    for (const auto& row : board->list2DSlots()->listArrays)
        for (const auto& slot : row.listCells) {
            const MergeGridObject* o = slot ? slot->gridObject() : nullptr;
            if (o && !dynamic_cast<const BaseBubble*>(o)) return true;
        }
    return false;
}
}  // namespace

// A reward still waiting for a cell counts as owned; otherwise the player would be given the first
// item on top of it.
bool Game::OwnsNothing() const {
    return !HoldsAnItem(mainMergeGrid.get()) && !HoldsAnItem(equipmentMergeGrid.get()) &&
           _rewardsWaiting.Count() == 0;
}

void Game::GrantFirstItemIfNothingOwned() {
    if (OwnsNothing()) StartFirstLaunch();
}

void Game::StartFirstLaunch() {
    MergeGrid* board = mainMergeGrid.get();
    if (!board) return;
    const MergeFamily family = ABResourceFamilies() ? MergeFamily::Attack : MergeFamily::Resource;
    MergeGridObject* item = SO_MergeDatas::CreateGridObject(*engine(), family, 0);
    if (!item || !board->Add(item)) return;
    // The item is already on the board, so a scene without a tutorial loses only the hint.
    Tutorial* tutorial = Tutorial::Instance.get();
    if (!tutorial) return;
    // Takes whichever item was made, an Attack one included, and is set before the tutorial
    // starts.
    tutorial->woodResource = item->transform();
    tutorial->StartTutorial();
}

void Game::OnHome() {
    HideAllMenus();
    if (MenuHome* home = menuHome.get()) home->Display();
    // Runs after the menu is displayed, so when it turns the play button off, Display cannot undo
    // that.
    Reset();
    if (engine::GameObject* stick = joystick.get()) stick->SetActive(false);
    for (MergeGrid* board : {mainMergeGrid.get(), equipmentMergeGrid.get()})
        if (board) {
            // A shrink still running from the fight would win over the direct write.
            engine::Tweens::KillTweensOf(*board->transform());
            // OnPlaying shrinks both boards to 0 and the end of a fight does not restore them.
            board->transform()->SetLocalScale(engine::Vector3::one());
        }
    SetPlayerCameraPriority(kPlayerCameraHome);
    // Delivered ahead of AddRandomBubble, so an owned reward gets a free cell before a mere offer
    // does.
    if (MergeGrid* board = mainMergeGrid.get()) _rewardsWaiting.Deliver(*engine(), *board);
    // Reset has just reset the player, and the panel itself listens only to equipment changes.
    if (DinosaurStatsUI* stats = dinoStatsUI.get()) stats->UpdateTextStats();
    AddRandomBubble();
    GameSounds::PlayHomeMusic();
}

void Game::AddRandomBubble() {
    engine::Random& random = engine()->random();
    // Drawn before the level test, so each visit home uses up a value even at level 1; moving it
    // would shift the later draws.
    const float r = random.Value();
    // With a spawnRate of 0.3, a draw of 0.25 goes on and one of 0.4 offers nothing.
    if (CurrentLevel() < 2 || r > spawnRate) return;
    MergeGrid* board = mainMergeGrid.get();
    if (!board) return;
    MergeFamily family = MergeFamily::Resource;
    if (ABResourceFamilies()) family = random.Range(0, 2) == 0 ? MergeFamily::Attack : MergeFamily::Defense;
    // The upper bound is excluded: 3 allows tiers 0, 1 and 2, and the default 1 leaves only tier
    // 0.
    const int tier = random.Range(0, maxTierExcluded);
    MergeGridObject* bubble = SO_MergeDatas::CreateBubbleObject(*engine(), family, tier);
    // No room: the board logs it, and the bubble would float outside any slot.
    if (bubble && !board->Add(bubble)) engine()->Destroy(bubble->gameObject());
}

void Game::Reset() {
    if (Map* current = _map.get()) engine()->Destroy(current->gameObject());
    // Cleared at once, so if a later step fails, map() gives null and not the previous level's
    // map.
    _map = nullptr;
    ResourcesManager* resources = RESOURCESMANAGER.get();
    std::shared_ptr<engine::TemplateAsset> prefab = resources ? resources->GetMap() : nullptr;
    // Tested on the template before anything is created, so a refused one leaves no instance
    // behind.
    if (prefab && !Map::Of(prefab.get())) {
        engine::Log::Error(prefab->definition().file +
                           ": the map template has no Map component on its root object");
    } else if (prefab) {
        engine::GameObject* instance = prefab->Instantiate(gameObject());
        _map = instance ? instance->GetComponent<Map>() : nullptr;
        // A map without an enemy stays in place; only the fight is blocked, through _noFight.
        if (_map && !_map->enemy)
            engine::Log::Error(prefab->definition().file +
                               ": component Map: field enemy: no active EnemyBehaviour");
    }
    // Without the loader (a scene that places its own map) there is no level map to judge.
    _noFight = resources && !CanStartFight();
    // A missing template, a refused one and a map without an enemy all end here.
    if (_noFight) {
        engine::Log::Error("Game: level " + std::to_string(CurrentLevel()) +
                           " has no map with an enemy; the play button stays off");
        SetPlayInteractable(false);
    }
    // prefab still holds the new map's template at this point, so it has an owner while unused
    // assets are dropped.
    if (resources) resources->UnloadUnusedAssets();
    // Last, so that map() already gives the new map while the player is reset.
    if (Player* p = PLAYER.get()) p->ResetPlayer();
}

void Game::OnPlaying() {
    if (GameUtils::VQManager* hub = VQMANAGER.get()) hub->OnGameStarted(CurrentLevel());
    HideAllMenus();
    if (MenuGame* fight = menuGame.get()) fight->Display();
    if (engine::GameObject* stick = joystick.get()) stick->SetActive(true);
    Player* p = PLAYER.get();
    if (p) p->canMove = true;
    // The boards stay active and only their scale goes to 0. InBack swells them slightly before
    // they shrink.
    for (MergeGrid* board : {mainMergeGrid.get(), equipmentMergeGrid.get()})
        if (board)
            engine::Tweens::Scale(*board->transform(), 0.0f, kBoardShrinkTime).SetEase(engine::Ease::InBack);
    SetPlayerCameraPriority(kPlayerCameraFight);
    // Each fight starts at full health, whatever the last one left.
    if (p) p->SetCurrentHealthPoint(p->maxHealthPoint());
}

void Game::OnFightEnded(bool isWin) {
    // Only a win clears this; after a loss it stays as it was.
    if (isWin)
        if (ResourcesManager* resources = RESOURCESMANAGER.get()) resources->SetMapLast(nullptr);
    // Reported before NextLevel, so the stored level is still that of the fight just played.
    if (GameUtils::VQManager* hub = VQMANAGER.get()) hub->OnGameFinished(isWin, 0.0f);
    if (isWin)
        if (DataManager* data = DATAMANAGER.get()) data->NextLevel();
    HideAllMenus();
    if (isWin) {
        if (MenuWin* banner = menuWin.get()) banner->Display();
    } else if (MenuLose* banner = menuLose.get()) {
        banner->Display();
    }
    // HideAllMenus hides this screen too, so it has to be opened afterwards.
    if (ResultsScreen* results = resultsScreen.get()) results->OpenResultsScreen(isWin);
    if (Player* p = PLAYER.get()) p->FreezePlayer();
    GameSounds::PlayFightEnd(isWin);
}

// Without a hub or an A/B manager the player counts as outside the sample, which selects the
// Resource family.
bool Game::ABResourceFamilies() const {
    GameUtils::VQManager* hub = VQMANAGER.get();
    GameUtils::ABTestingManager* ab = hub ? hub->abTestingManager().get() : nullptr;
    return ab && ab->IsPlayerSample(kResourceFamiliesSample);
}

}  // namespace Velquin
