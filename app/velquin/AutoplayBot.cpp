#include "app/velquin/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "app/velquin/FightLog.h"
#include "app/velquin/FrontEndInput.h"
#include "app/velquin/TypeChooser.h"
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Enemy/EnemyPattern.h"
#include "combat/Equipment/Equipment.h"
#include "combat/Equipment/EquipmentSkillGiver.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Equipment/MergeableResource.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillBase.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "framework/Data/DataManager.h"
#include "framework/Data/PlayerDinosaurType.h"
#include "game/Camera/Cam.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/MenuHome.h"
#include "game/Menus/SkillButton.h"
#include "game/Menus/TypeSwitchButton.h"
#include "game/Results/ResultsScreen.h"
#include "merge/Cursor/MergeGridCursor.h"
#include "merge/Data/SO_MergeDatas.h"
#include "merge/Data/SO_MergeFamily.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Objects/MergeGridObject.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "sdk/LocalSdks.h"
#include "services/Hub/VQManager.h"
#include "services/Mmp/NoInternetManager.h"

namespace velquin {
namespace {

using Velquin::Game;
using Velquin::GameStates;
using Velquin::VQBehaviour;

// Real seconds the bot lets pass: a new screen coming in, a move settling, a tap answered.
constexpr float kScreenSettle = 0.8f;
constexpr float kMoveSettle = 0.6f;
constexpr float kTapAnswer = 1.0f;
// How long the bot looks at an interstitial before its close button, and at a rewarded ad it skips.
constexpr float kInterstitialLook = 2.0f;
constexpr float kRewardedLook = 1.0f;
// A drag moves the pointer over this many frames.
constexpr int kDragFrames = 8;
// The stick is pushed this far towards its rim (of its half-size).
constexpr float kStickPush = 0.9f;
// Below this change of direction the stick is left where it is.
constexpr float kStickTurnDegrees = 8.0f;
// A fight that runs longer is left through the back button: the bot cannot finish it.
constexpr float kFightGiveUp = 300.0f;
// Seconds an attack skill gets to land its hit.
constexpr float kLandTime = 2.0f;
// Attacks in a row that missed even from close by: something stands between the two. The walk
// back into the open lasts this long at most, then the bot tries from where it stands.
constexpr int kStuckMisses = 4;
constexpr float kStuckWalk = 3.0f;
// Home checks with nothing to do and no play button before the bot gives up.
constexpr int kIdleHomeChecks = 20;
constexpr int kPlayTapsWithoutFight = 8;
// Reach from which an attack skill is fired out of the enemy's reach, and how much more it counts.
constexpr float kFarReach = 5.0f;
constexpr float kFarReachBonus = 1.3f;
// A type switch: the leap out, the new type and the leap back home.
constexpr float kTypeSwitch = 2.2f;

engine::Vector2 Flat(const engine::Vector3& v) {
    return {v.x, v.z};
}

const Velquin::MergeGridObject* ItemOf(const Velquin::MergeGridSlot* slot) {
    return slot ? slot->gridObject() : nullptr;
}

// What an item would add in each kind of slot, from the pieces its tier puts on the dinosaur.
void ScoreWear(const Velquin::MergeGridObject& item, BoardCell& cell) {
    const auto* resource = item.gameObject()->GetComponentInChildren<Velquin::MergeableResource>();
    if (!resource) return;
    for (int type = 0; type < Velquin::kEquipmentTypeCount; ++type) {
        if (static_cast<size_t>(type) >= resource->equipmentPrefabs.size()) break;
        const Velquin::MergeTemplate& piece = resource->equipmentPrefabs[static_cast<size_t>(type)];
        const auto* equipment = Velquin::MergeTemplates::Find<Velquin::Equipment>(piece);
        if (!equipment) continue;
        cell.wearScore[static_cast<size_t>(type)] =
            3.0f * static_cast<float>(equipment->attack) + 3.0f * static_cast<float>(equipment->defense) +
            2.0f * static_cast<float>(equipment->speed) + 0.25f * static_cast<float>(equipment->healthPoint);
        const auto* giver = Velquin::MergeTemplates::Find<Velquin::EquipmentSkillGiver>(piece);
        cell.givesSkill[static_cast<size_t>(type)] = giver && !giver->skill.empty();
    }
}

BoardCell DescribeSlot(const Velquin::MergeGridSlot& slot) {
    BoardCell cell;
    cell.locked = slot.isLocked;
    if (const auto* worn = slot.gameObject()->GetComponent<Velquin::EquipmentSlot>())
        cell.wornAs = static_cast<int>(worn->equipmentType);
    cell.unlockSlot = slot.gameObject()->GetComponent<Velquin::UnlockTypeMergeSlot>() != nullptr;
    const Velquin::MergeGridObject* item = ItemOf(&slot);
    // An item on its way out (merged, consumed) no longer counts.
    if (!item || item->gameObject()->IsDestroying()) return cell;
    cell.family = item->family();
    cell.tier = item->tier();
    cell.bubble = dynamic_cast<const Velquin::BaseBubble*>(item) != nullptr;
    if (!cell.bubble) ScoreWear(*item, cell);
    return cell;
}

bool CatalogueMerges(const std::shared_ptr<Velquin::SO_MergeDatas>& catalogue, const BoardCell& giver,
                     const BoardCell& target) {
    if (giver.bubble || target.bubble) return false;
    auto family = catalogue ? catalogue->GetFamily(giver.family, false) : nullptr;
    return family &&
           family->CanMergeWith(giver.tier, target.family, target.tier, false) != ResultCanMergeWith::No;
}

engine::Button* ButtonOf(const engine::Ref<Velquin::SkillButton>& skill) {
    Velquin::SkillButton* b = skill.get();
    return b ? b->gameObject()->GetComponent<engine::Button>() : nullptr;
}

// How well the dinosaur would fight as `type` with the pieces it wears, from the type's stats, the
// pieces' bonuses and the attack skill its hand piece gives that type.
float TypeStrength(const Velquin::Player& player, int type, int level) {
    if (type < 0 || static_cast<size_t>(type) >= player.statsType.size()) return 0.0f;
    const Velquin::EntityStats& s = player.statsType[static_cast<size_t>(type)];
    float health = static_cast<float>(s.baseMaxHealthPoint + s.addedHealthPerLevel * level);
    float attack = s.baseAttackPower + s.addedAttackPerLevel * static_cast<float>(level);
    float defense = s.baseDefense + s.addedDefensePerLevel * static_cast<float>(level);
    float power = 0.0f, cooldown = 1.0f;
    for (const auto* worn :
         {&player.handEquipment, &player.headEquipment, &player.bodyEquipment, &player.legEquipment}) {
        const Velquin::Equipment* piece = worn->get();
        if (!piece) continue;
        health += static_cast<float>(piece->healthPoint);
        attack += static_cast<float>(piece->attack);
        defense += static_cast<float>(piece->defense);
    }
    if (const Velquin::Equipment* hand = player.handEquipment.get())
        if (const Velquin::EquipmentSkillGiver* giver = hand->equipmentSkillGiver.get())
            if (static_cast<size_t>(type) < giver->skill.size())
                if (const Velquin::SkillBase* skill = giver->skill[static_cast<size_t>(type)].get()) {
                    // A skill that hits from afar is fired out of the enemy's reach: it counts for more.
                    power = skill->skillPower * (skill->range >= kFarReach ? kFarReachBonus : 1.0f);
                    cooldown = skill->cooldown;
                }
    return TypeChooser::Strength(health, attack, defense, power, cooldown);
}

// A person who loses with one type trusts it less: each fight lost as `type` in the last ten levels
// halves what the bot expects of it.
float LossDoubt(const FightLog& log, int level, int type) {
    if (type < 0 || type >= 3) return 1.0f;
    const std::string_view name = Velquin::ToString(static_cast<Velquin::PlayerDinosaurType>(type));
    float doubt = 1.0f;
    for (const FightRecord& f : log.fights())
        if (f.level >= level - 9 && f.level <= level && f.result == "lose" && f.dinosaurType == name)
            doubt *= 0.5f;
    return doubt;
}

Velquin::EnemyBehaviour* CurrentEnemy(Game& game) {
    Velquin::Map* map = game.map();
    return map ? map->enemy.get() : nullptr;
}

}  // namespace

AutoplayBot::AutoplayBot(engine::Engine& engine, FrontEndInput& frontEnd, const FightLog& log,
                         Settings settings)
    : _engine(engine),
      _frontEnd(frontEnd),
      _log(log),
      _settings(settings),
      // The catalogue is held once found: looking it up loads it anew whenever nothing holds it.
      _planner([&engine, catalogue = std::shared_ptr<Velquin::SO_MergeDatas>()](const BoardCell& a,
                                                                                const BoardCell& b) mutable {
          if (!catalogue) catalogue = Velquin::SO_MergeDatas::Instance(engine);
          return CatalogueMerges(catalogue, a, b);
      }) {
    _planner.SetTapsBubbles(settings.watchRewarded);
}

engine::Vector2 AutoplayBot::StickFor(engine::Vector2 d, engine::Vector2 r, engine::Vector2 f) {
    // Solve s.x * r + s.y * f = d for the stick s.
    const float det = r.x * f.y - f.x * r.y;
    if (std::fabs(det) < 1e-5f) return d.normalized();
    const engine::Vector2 s((d.x * f.y - f.x * d.y) / det, (r.x * d.y - d.x * r.y) / det);
    return s.normalized();
}

int64_t AutoplayBot::NextFrame() const {
    return _engine.time().frameCount() + 1;
}

int AutoplayBot::Frames(float seconds) const {
    const float dt = std::max(_engine.time().unscaledDeltaTime(), 1e-3f);
    return std::max(1, static_cast<int>(std::ceil(seconds / dt)));
}

float AutoplayBot::Seconds(int frames) const {
    return static_cast<float>(frames) * _engine.time().unscaledDeltaTime();
}

void AutoplayBot::Wait(float seconds) {
    _busyUntil = std::max(_busyUntil, NextFrame() + Frames(seconds));
}

void AutoplayBot::Stop(const std::string& reason) {
    if (_stop.empty()) _stop = reason;
}

void AutoplayBot::At(int64_t frame, engine::InputEventKind kind, engine::Vector2 position) {
    _gesture.push_back({frame, {kind, position, {}, 0}});
    _lastPointer = position;
    _busyUntil = std::max(_busyUntil, frame + 1);
}

void AutoplayBot::Tap(engine::Vector2 point) {
    const int64_t f = NextFrame();
    At(f, engine::InputEventKind::PointerDown, point);
    At(f + 1, engine::InputEventKind::PointerUp, point);
}

void AutoplayBot::Drag(engine::Vector2 from, engine::Vector2 to) {
    const int64_t f = NextFrame();
    At(f, engine::InputEventKind::PointerDown, from);
    for (int i = 1; i <= kDragFrames; ++i)
        At(f + i, engine::InputEventKind::PointerMove,
           from + (to - from) * (static_cast<float>(i) / kDragFrames));
    // One frame over the target, so it is hovered, then the release.
    At(f + kDragFrames + 2, engine::InputEventKind::PointerUp, to);
}

void AutoplayBot::BeforeFrame() {
    const int64_t frame = NextFrame();
    while (!_gesture.empty() && _gesture.front().frame <= frame) {
        _frontEnd.Feed(_gesture.front().event);
        _gesture.pop_front();
    }
}

std::optional<engine::Vector2> AutoplayBot::ScreenPointOf(const engine::Transform* transform) const {
    if (!transform) return std::nullopt;
    engine::Camera* camera = engine::Camera::main(_engine);
    Game* game = VQBehaviour::GAME.get();
    if (game && game->mainMergeGrid)
        if (auto* cursor = game->mainMergeGrid->gameObject()->GetComponent<Velquin::MergeGridCursor>())
            if (cursor->mainCamera()) camera = cursor->mainCamera();
    if (!camera) return std::nullopt;
    const engine::Vector3 p = camera->WorldToScreenPoint(transform->position());
    const engine::Screen& s = _engine.screen();
    if (p.z <= 0.0f || p.x < 0.0f || p.y < 0.0f || p.x > static_cast<float>(s.width) ||
        p.y > static_cast<float>(s.height))
        return std::nullopt;
    return engine::Vector2(p.x, p.y);
}

std::optional<engine::Vector2> AutoplayBot::ButtonPoint(const engine::Button* button) const {
    if (!button || !button->IsInteractable() || !button->gameObject()->activeInHierarchy())
        return std::nullopt;
    const auto* layout = button->gameObject()->GetComponent<engine::RectLayout>();
    if (!layout) return std::nullopt;
    const engine::Rect r = layout->GetScreenRect();
    const engine::Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    // Only what a finger would reach: the button must be the front-most widget there.
    const auto hits = _engine.GetSystem<engine::EventSystem>().RaycastAll(centre);
    if (hits.empty() || !hits.front().gameObject) return std::nullopt;
    for (const engine::Transform* t = hits.front().gameObject->transform(); t; t = t->parent())
        if (t->gameObject() == button->gameObject()) return centre;
    return std::nullopt;
}

const engine::Button* AutoplayBot::RetryButton() const {
    Velquin::GameUtils::VQManager* hub = VQBehaviour::VQMANAGER.get();
    Velquin::GameUtils::NoInternetManager* network = hub ? hub->noInternetManager().get() : nullptr;
    return network ? network->bRetry.get() : nullptr;
}

bool AutoplayBot::Covered(engine::Vector2 point) const {
    // The interface takes a press before the boards do.
    return !_engine.GetSystem<engine::EventSystem>().RaycastAll(point).empty();
}

void AutoplayBot::AfterFrame() {
    if (done()) return;
    Game* game = VQBehaviour::GAME.get();
    if (!game) {
        Stop("no progress: the scene has no game");
        return;
    }
    if (game->state() != _state) {
        _state = game->state();
        _stateSince = _engine.time().frameCount();
        _claimTried = false;
        if (_state != GameStates::Playing && _holding) ReleaseStick();
        if (_state == GameStates::Playing) {
            _playTaps = 0;
            _misses = 0;
            _stuckSince = 0;
            _attackAt = 0;
        }
    }
    if (HandleAd()) return;
    if (NextFrame() < _busyUntil) return;
    if (Seconds(static_cast<int>(_engine.time().frameCount() - _stateSince)) < kScreenSettle &&
        _state != GameStates::Playing)
        return;
    switch (_state) {
        case GameStates::Home:
            HomeStep();
            break;
        case GameStates::Playing:
            FightStep();
            break;
        case GameStates::Win:
        case GameStates::Lose:
            ResultsStep();
            break;
        case GameStates::None:
            break;
    }
}

bool AutoplayBot::HandleAd() {
    sdk::LocalSdks* sdks = _engine.FindSystem<sdk::LocalSdks>();
    const auto shown = sdks ? sdks->localAdMediation().ShownAd() : std::nullopt;
    if (!shown) {
        _adSince = 0;
        _adTapped = false;
        return false;
    }
    const int64_t now = _engine.time().frameCount();
    if (_adSince == 0) _adSince = now;
    const bool rewarded = shown->format == sdk::AdFormat::Rewarded;
    if (rewarded && _settings.watchRewarded) return true;
    const float look = rewarded ? kRewardedLook : kInterstitialLook;
    if (_adTapped || Seconds(static_cast<int>(now - _adSince)) < look || NextFrame() < _busyUntil)
        return true;
    // The interstitial's close button, or the rewarded ad's skip button, as the screens lay them out.
    const engine::Rect button = _frontEnd.screens().RectOf(
        _engine, rewarded ? sdk::SdkScreens::Target::SkipAd : sdk::SdkScreens::Target::CloseAd);
    Tap(button.center());
    _adTapped = true;
    return true;
}

BoardView AutoplayBot::ReadBoards(std::vector<CellRef>& where) const {
    BoardView view;
    where.clear();
    Game* game = VQBehaviour::GAME.get();
    for (Velquin::MergeGrid* board : {game->mainMergeGrid.get(), game->equipmentMergeGrid.get()}) {
        if (!board || !board->gameObject()->activeInHierarchy()) continue;
        const engine::Vector2Int size = board->gridSize();
        for (int y = 0; y < size.y; ++y)
            for (int x = 0; x < size.x; ++x) {
                Velquin::MergeGridSlot* slot = board->GetSlot(x, y, true);
                if (!slot || !slot->gameObject()->activeInHierarchy()) continue;
                view.cells.push_back(DescribeSlot(*slot));
                where.push_back({slot->transform()});
            }
    }
    Velquin::UnlockTypeMergeSlot* unlock = game->unlockTypeMergeSlot.get();
    if (unlock && unlock->gameObject()->activeInHierarchy()) {
        view.unlockTier = unlock->resTierNeeded;
        // The unlock slot may be a cell of a board already read, or a slot of its own.
        auto* slot = unlock->gameObject()->GetComponent<Velquin::MergeGridSlot>();
        const bool listed = std::any_of(where.begin(), where.end(), [&](const CellRef& c) {
            return slot && c.transform == slot->transform();
        });
        if (slot && !listed) {
            view.cells.push_back(DescribeSlot(*slot));
            where.push_back({slot->transform()});
        }
    }
    return view;
}

std::string AutoplayBot::Signature(const BoardView& view) {
    std::string s;
    for (const BoardCell& c : view.cells)
        s += std::to_string(static_cast<int>(c.family)) + "." + std::to_string(c.tier) +
             (c.bubble ? "b" : "") + " ";
    return s + std::to_string(view.unlockTier);
}

void AutoplayBot::HomeStep() {
    Game& game = *VQBehaviour::GAME.get();
    std::vector<CellRef> where;
    const BoardView view = ReadBoards(where);
    const std::string now = Signature(view);
    if (_move) {
        // A move that changed nothing is not tried again until something else does.
        if (now == _before)
            _planner.Refuse(*_move);
        else
            _planner.ForgetRefusals();
        _move.reset();
    }
    if (_log.levelsWon() >= _settings.levels) {
        Stop("levels played");
        return;
    }
    Velquin::DataManager* data = VQBehaviour::DATAMANAGER.get();
    const int level = data ? data->GetLevel() : 1;
    int tries = 0;
    for (const FightRecord& f : _log.fights()) tries += f.level == level ? 1 : 0;
    if (tries >= _settings.maxTriesPerLevel) {
        Stop("no progress: level " + std::to_string(level) + " lost " + std::to_string(tries) + " times");
        return;
    }

    // A type that fights clearly better is chosen before anything else, so a spare item that would
    // unlock it is spent on that rather than merged away.
    if (SwitchTypeStep(view)) return;

    if (std::optional<BoardMove> move = _planner.Next(view)) {
        const auto from = ScreenPointOf(where[static_cast<size_t>(move->from)].transform);
        const auto to = ScreenPointOf(where[static_cast<size_t>(move->to)].transform);
        if (!from || !to || Covered(*from) || Covered(*to)) {
            // Out of sight or under a widget: a finger cannot make that move.
            _planner.Refuse(*move);
            return;
        }
        _move = move;
        _before = now;
        if (move->kind == BoardMove::Kind::Tap)
            Tap(*from);
        else
            Drag(*from, *to);
        Wait(kMoveSettle);
        _idleHomeChecks = 0;
        return;
    }
    if (std::optional<engine::Vector2> play =
            ButtonPoint(game.menuHome ? game.menuHome->bPlay.get() : nullptr)) {
        if (++_playTaps > kPlayTapsWithoutFight) {
            Stop("no progress: the play button starts no fight");
            return;
        }
        Tap(*play);
        Wait(kTapAnswer);
        return;
    }
    if (++_idleHomeChecks > kIdleHomeChecks) {
        Stop("no progress: nothing to merge or wear and no play button");
        return;
    }
    // The no-connection card covers home: as a person would, the bot taps its retry button, which
    // asks the network again; a network that stays away still ends the run with the checks.
    // The moves the card hid are tried again once it is gone.
    if (std::optional<engine::Vector2> retry = ButtonPoint(RetryButton())) {
        Tap(*retry);
        _planner.ForgetRefusals();
    }
    Wait(kTapAnswer);
}

bool AutoplayBot::SwitchTypeStep(const BoardView& view) {
    Velquin::Player* player = VQBehaviour::PLAYER.get();
    Velquin::DataManager* data = VQBehaviour::DATAMANAGER.get();
    if (!player || !data || !player->handEquipment) return false;
    const int level = data->GetLevel();
    std::vector<TypeOption> types(static_cast<size_t>(Velquin::Player::kTypeCount));
    for (int t = 0; t < Velquin::Player::kTypeCount; ++t) {
        TypeOption& option = types[static_cast<size_t>(t)];
        option.unlocked = data->GetDinosaurTypeUnlocked(static_cast<Velquin::PlayerDinosaurType>(t));
        // The unlock slot asks for an item of tier 2 x type + 1, of any family.
        option.unlockable = std::any_of(view.cells.begin(), view.cells.end(), [t](const BoardCell& c) {
            return c.HasItem() && !c.bubble && !c.locked && c.wornAs < 0 && !c.unlockSlot &&
                   c.tier == 2 * t + 1;
        });
        option.strength = TypeStrength(*player, t, level) * LossDoubt(_log, level, t);
    }
    const int arrow = TypeChooser::Arrow(static_cast<int>(player->currentType), types);
    if (arrow == 0) return false;
    for (Velquin::TypeSwitchButton* button : _engine.FindObjectsOfType<Velquin::TypeSwitchButton>()) {
        if (button->addType != (arrow > 0)) continue;
        if (auto point = ButtonPoint(button->gameObject()->GetComponent<engine::Button>())) {
            Tap(*point);
            Wait(kTypeSwitch);
            _idleHomeChecks = 0;
            return true;
        }
    }
    // No arrow within reach (a switch under way greys them): the boards and play go on meanwhile.
    return false;
}

void AutoplayBot::ReleaseStick() {
    At(NextFrame(), engine::InputEventKind::PointerUp, _lastPointer);
    _holding = false;
}

void AutoplayBot::FightStep() {
    Game& game = *VQBehaviour::GAME.get();
    Velquin::Player* player = VQBehaviour::PLAYER.get();
    Velquin::EnemyBehaviour* enemy = CurrentEnemy(game);
    const float fightSeconds =
        static_cast<float>(_engine.time().frameCount() - _stateSince) * _engine.time().deltaTime();
    Velquin::MenuGame* menu = game.menuGame.get();
    if (!player || !enemy || fightSeconds > kFightGiveUp) {
        // Nothing to fight, or a fight that does not end: leave it as a player would.
        if (Seconds(static_cast<int>(_engine.time().frameCount() - _stateSince)) < 3.0f) return;
        if (!player || !enemy) {
            Stop("no progress: the fight has no player or no enemy");
            return;
        }
        if (_holding) ReleaseStick();
        if (auto back = ButtonPoint(menu ? menu->bBack.get() : nullptr)) Tap(*back);
        Wait(kTapAnswer);
        return;
    }
    engine::Button* attack = menu ? ButtonOf(menu->bAttackSkill) : nullptr;
    engine::Button* support = menu ? ButtonOf(menu->bSupportSkill) : nullptr;
    Velquin::SkillBase* attackSkill = player->currentAttackSkill();

    FightView view;
    view.me = Flat(player->transform()->position());
    view.enemy = Flat(enemy->transform()->position());
    view.attackReach = attackSkill ? attackSkill->range : 0.0f;
    // A skill refuses a tap while another skill's animation runs.
    Velquin::SkillBase* supportSkill = player->currentSupportSkill();
    view.attackReady = attackSkill && attackSkill->CanUseSkill() && ButtonPoint(attack).has_value();
    view.supportReady = supportSkill && supportSkill->CanUseSkill() && ButtonPoint(support).has_value();
    view.canAct = player->canMove;
    // An attack that has had time to land and took nothing counts as a miss.
    if (_attackAt > 0 && Seconds(static_cast<int>(_engine.time().frameCount() - _attackAt)) > kLandTime) {
        _misses = enemy->currentHealthPoint() < _healthAtAttack ? 0 : _misses + 1;
        _attackAt = 0;
    }
    view.missing = _misses >= 2;
    if (_misses < kStuckMisses) {
        _stuckSince = 0;
    } else if (_stuckSince == 0) {
        _stuckSince = _engine.time().frameCount();
    } else if (Seconds(static_cast<int>(_engine.time().frameCount() - _stuckSince)) > kStuckWalk) {
        // A trunk or a stone between the bot and the open middle: the walk would never end.
        _misses = 0;
        _stuckSince = 0;
    }
    view.stuck = _misses >= kStuckMisses;
    view.open = Flat(player->initialPosition());
    for (const auto& pattern : enemy->patterns()) {
        const engine::Transform* marker = pattern ? pattern->attackPreview.get() : nullptr;
        if (!marker || !marker->gameObject()->activeInHierarchy()) continue;
        // The hit test measures from the enemy; a marker away from it shows where a leap lands.
        view.threats.push_back({view.enemy, pattern->attackRange});
        if ((Flat(marker->position()) - view.enemy).magnitude() > 0.5f)
            view.threats.push_back({Flat(marker->position()), pattern->attackRange * 0.5f});
    }
    const FightAction action = _pilot.Decide(view);
    switch (action.kind) {
        case FightAction::Kind::Steer:
            Steer(action.direction);
            break;
        case FightAction::Kind::FireAttack:
            Fire(attack);
            _attackAt = _engine.time().frameCount();
            _healthAtAttack = enemy->currentHealthPoint();
            break;
        case FightAction::Kind::FireSupport:
            Fire(support);
            break;
        case FightAction::Kind::Idle:
            if (_holding) ReleaseStick();
            break;
    }
}

void AutoplayBot::Steer(engine::Vector2 worldDirection) {
    Game& game = *VQBehaviour::GAME.get();
    engine::Joystick* stick = game.j.get();
    if (!stick || !stick->gameObject()->activeInHierarchy()) return;
    const engine::RectLayout* area =
        stick->background ? stick->background.get() : stick->gameObject()->GetComponent<engine::RectLayout>();
    if (!area) return;
    engine::Vector2 right(1.0f, 0.0f), forward(0.0f, 1.0f);
    Velquin::Cam* rig = VQBehaviour::CAM.get();
    if (engine::Camera* view = rig ? rig->vqCamera.get() : nullptr) {
        right = Flat(view->transform()->TransformDirection({1.0f, 0.0f, 0.0f}));
        forward = Flat(view->transform()->TransformDirection({0.0f, 0.0f, 1.0f}));
    }
    const engine::Vector2 input = StickFor(worldDirection, right, forward);
    const engine::Rect r = area->GetScreenRect();
    const engine::Vector2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    const engine::Vector2 push(input.x * r.width * 0.5f * kStickPush, input.y * r.height * 0.5f * kStickPush);
    if (!_holding) {
        At(NextFrame(), engine::InputEventKind::PointerDown, centre);
        At(NextFrame() + 1, engine::InputEventKind::PointerMove, centre + push);
        _holding = true;
        _stick = input;
        return;
    }
    const float turn = std::acos(std::clamp(engine::Vector2::Dot(_stick, input), -1.0f, 1.0f)) * 57.29578f;
    if (turn < kStickTurnDegrees) return;
    At(NextFrame(), engine::InputEventKind::PointerMove, centre + push);
    _stick = input;
}

void AutoplayBot::Fire(const engine::Button* button) {
    const std::optional<engine::Vector2> point = ButtonPoint(button);
    if (!point) return;
    int64_t f = NextFrame();
    if (_holding) {
        At(f++, engine::InputEventKind::PointerUp, _lastPointer);
        _holding = false;
    }
    At(f, engine::InputEventKind::PointerDown, *point);
    At(f + 1, engine::InputEventKind::PointerUp, *point);
}

void AutoplayBot::ResultsStep() {
    Game& game = *VQBehaviour::GAME.get();
    Velquin::ResultsScreen* results = game.resultsScreen.get();
    if (!results) {
        Stop("no progress: the scene has no results screen");
        return;
    }
    // The rewarded bonus first (skipped ads are skipped in the ad itself), then the way home.
    if (!_claimTried) {
        _claimTried = true;
        if (auto claim = ButtonPoint(results->bClaim.get())) {
            Tap(*claim);
            Wait(kTapAnswer);
            return;
        }
    }
    if (auto home = ButtonPoint(results->bNoThanks.get())) Tap(*home);
    Wait(kTapAnswer);
}

}  // namespace velquin
