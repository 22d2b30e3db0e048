/*
 * Turns the game's events into one record per fight and a log of lines stamped with the frame
 * number. Attach subscribes once to the state changes, the main board, the skill buttons and the
 * ads; after that the state changes drive everything. Playing opens a record, Win or Lose closes
 * it, and Home ends the results. The flags _inFight and _inResults decide which record, if any, an
 * event counts towards, while the health subscriptions are held only as long as a fight runs.
 */
#include "app/velquin/FightLog.h"

#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Equipment/EquipmentSlot.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/MergeGridObject.h"
#include "sdk/SdkHost.h"

namespace velquin {
namespace {

using Velquin::Game;
using Velquin::VQBehaviour;

const char* TypeName(Velquin::PlayerDinosaurType type) {
    switch (type) {
        case Velquin::PlayerDinosaurType::Average:
            return "Average";
        case Velquin::PlayerDinosaurType::Attack:
            return "Attack";
        case Velquin::PlayerDinosaurType::Defense:
            return "Defense";
    }
    // Reached only by a value outside the enumerators; with no default case, a compiler can warn
    // about one that is not handled.
    return "Unknown";
}

const char* SlotName(Velquin::EquipmentType type) {
    switch (type) {
        case Velquin::EquipmentType::Hand:
            return "Hand";
        case Velquin::EquipmentType::Head:
            return "Head";
        case Velquin::EquipmentType::Body:
            return "Body";
        case Velquin::EquipmentType::Leg:
            return "Leg";
    }
    return "Unknown";
}

// Null when the game, its map or the map's enemy is missing.
Velquin::EnemyBehaviour* CurrentEnemy() {
    Game* game = VQBehaviour::GAME.get();
    Velquin::Map* map = game ? game->map() : nullptr;
    return map ? map->enemy.get() : nullptr;
}

// Null for an empty reference or an object without a Button; Attach then skips that subscription.
engine::Button* ButtonOf(const engine::Ref<Velquin::SkillButton>& skill) {
    Velquin::SkillButton* b = skill.get();
    return b ? b->gameObject()->GetComponent<engine::Button>() : nullptr;
}

}  // namespace

uint64_t FightLog::Hash(const std::string& text) {
    uint64_t h = 1469598103934665603ull;
    // Bytes are read as unsigned, so those above 127 are not sign-extended before the xor and the
    // result does not depend on the platform's char. The product wraps modulo 2^64, and the order
    // of the bytes matters.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Points into _fights, so the pointer holds only until the next fight is pushed; fetch it again
// for each event.
FightRecord* FightLog::currentFight() {
    return _inFight && !_fights.empty() ? &_fights.back() : nullptr;
}

// The text goes into the hash that compares runs, so a change of wording or order here changes
// that hash. A line reads like "120 enemy 35".
void FightLog::Note(const std::string& what) {
    _events += std::to_string(_engine.time().frameCount()) + " " + what + "\n";
}

// Without a game nothing is subscribed, not even the ads; a missing board, menu, button or ad
// service only drops its own events. The callbacks capture this, so the log must stay at the same
// address while they are connected.
void FightLog::Attach() {
    Game* game = VQBehaviour::GAME.get();
    if (!game) return;
    _game.emplace_back(game->onStateChange.Subscribe([this](Velquin::GameStates s) { OnState(s); }));
    if (Velquin::MergeGrid* board = game->mainMergeGrid.get())
        _game.emplace_back(
            board->onAddObject.Subscribe([this](Velquin::MergeGrid*, Velquin::MergeGridObject* item) {
                // Only items that reach the main board between a result and the return home are
                // rewards; what is added at other times is neither recorded nor logged.
                if (!_inResults || !item || _fights.empty()) return;
                _fights.back().rewards.push_back({ToString(item->family()), item->tier()});
                Note("reward " + ToString(item->family()) + " " + std::to_string(item->tier()));
            }));
    if (Velquin::MenuGame* menu = game->menuGame.get()) {
        if (engine::Button* attack = ButtonOf(menu->bAttackSkill))
            _game.emplace_back(attack->onClick.Subscribe([this] {
                // A press outside a fight is still logged but counts towards no record.
                if (FightRecord* f = currentFight()) ++f->attackSkillsUsed;
                Note("skill attack");
            }));
        if (engine::Button* support = ButtonOf(menu->bSupportSkill))
            _game.emplace_back(support->onClick.Subscribe([this] {
                if (FightRecord* f = currentFight()) ++f->supportSkillsUsed;
                Note("skill support");
            }));
    }
    sdk::SdkHost* host = _engine.FindSystem<sdk::SdkHost>();
    sdk::AdMediation* ads = host ? host->adMediation() : nullptr;
    if (!ads) return;
    // Ads around a fight belong to it: the play button's interstitial before, the results' after.
    auto count = [this](int FightRecord::*field) {
        // In the results the ad goes to the fight just ended; otherwise it waits in _pendingAds
        // for the next StartFight. The slots 0, 1 and 2 must match the order read there: one
        // interstitial shown at home makes slot 0 equal 1, and the next fight starts with
        // interstitialsShown at 1.
        if (_inResults && !_fights.empty())
            ++(_fights.back().*field);
        else
            ++_pendingAds[field == &FightRecord::interstitialsShown ? 0
                          : field == &FightRecord::rewardedShown    ? 1
                                                                    : 2];
    };
    _game.emplace_back(
        ads->interstitial.onDisplayed.Subscribe([this, count](const std::string&, const sdk::AdInfo&) {
            count(&FightRecord::interstitialsShown);
            Note("ad interstitial");
        }));
    _game.emplace_back(
        ads->rewarded.onDisplayed.Subscribe([this, count](const std::string&, const sdk::AdInfo&) {
            count(&FightRecord::rewardedShown);
            Note("ad rewarded");
        }));
    _game.emplace_back(ads->rewarded.onReceivedReward.Subscribe(
        [this, count](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) {
            count(&FightRecord::rewardedWatched);
            Note("ad rewarded watched");
        }));
    // Only a person (or a script) presses the banner, so the log tells whether a press reached it.
    _game.emplace_back(ads->banner.onClicked.Subscribe(
        [this](const std::string&, const sdk::AdInfo&) { Note("ad banner clicked"); }));
}

void FightLog::OnState(Velquin::GameStates state) {
    Note("state " + std::to_string(static_cast<int>(state)));
    switch (state) {
        case Velquin::GameStates::Playing:
            StartFight();
            break;
        case Velquin::GameStates::Win:
            EndFight(true);
            break;
        case Velquin::GameStates::Lose:
            EndFight(false);
            break;
        // After a win or a loss _inFight is already false, so the duration set by EndFight stays.
        // When it is true, StartFight has pushed a record, so back() is valid.
        case Velquin::GameStates::Home:
            // A fight left by its back button ends with neither result.
            if (_inFight) _fights.back().durationSeconds = _engine.time().time() - _startTime;
            _inFight = false;
            _inResults = false;
            _fighters.clear();
            break;
        case Velquin::GameStates::None:
            break;
    }
}

void FightLog::StartFight() {
    FightRecord f;
    f.run = _run;
    Velquin::DataManager* data = VQBehaviour::DATAMANAGER.get();
    f.level = data ? data->GetLevel() : 1;
    // A level not seen before starts at 0 in the map, so its first fight is attempt 1 and its
    // third is attempt 3, whatever other levels were played between.
    f.attempt = ++_tries[f.level];
    Game* game = VQBehaviour::GAME.get();
    if (Velquin::Map* map = game ? game->map() : nullptr) f.map = map->gameObject()->name();
    if (Velquin::Player* p = VQBehaviour::PLAYER.get()) f.dinosaurType = TypeName(p->currentType);
    for (Velquin::EquipmentSlot* slot : _engine.FindObjectsOfType<Velquin::EquipmentSlot>()) {
        Velquin::MergeGridSlot* cell = slot->mergeGridSlot();
        Velquin::MergeGridObject* item = cell ? cell->gridObject() : nullptr;
        // Slots without a cell or an item are left out, so the list holds only what is worn as the
        // fight starts.
        if (item)
            f.equipment.push_back({SlotName(slot->equipmentType), ToString(item->family()), item->tier()});
    }
    f.interstitialsShown = _pendingAds[0];
    f.rewardedShown = _pendingAds[1];
    f.rewardedWatched = _pendingAds[2];
    // Emptied once copied, so that no ad is counted for two fights.
    _pendingAds = {};
    // The record is moved from here on, so f must not be used below. It has to be in place before
    // the health callbacks run, because they look it up through currentFight.
    _fights.push_back(std::move(f));
    _inFight = true;
    _inResults = false;
    _startTime = _engine.time().time();
    WatchFighters();
}

void FightLog::WatchFighters() {
    // Drops the last fight's subscriptions first; two live sets would log each change twice.
    _fighters.clear();
    Velquin::Player* player = VQBehaviour::PLAYER.get();
    Velquin::EnemyBehaviour* enemy = CurrentEnemy();
    // The fight refills the player's health after announcing itself; damage counts from there.
    _playerHealth = player ? player->maxHealthPoint() : 0;
    _enemyHealth = enemy ? enemy->currentHealthPoint() : 0;
    if (player)
        _fighters.emplace_back(player->onHealthChange.Subscribe([this, player] {
            const int now = player->currentHealthPoint();
            // Only drops count, and the last value follows healing too: from 100 to 80, up to 90,
            // then down to 70 gives 20 + 20 = 40 damage.
            if (FightRecord* f = currentFight(); f && now < _playerHealth)
                f->damageTaken += _playerHealth - now;
            _playerHealth = now;
            Note("player " + std::to_string(now));
        }));
    if (enemy)
        _fighters.emplace_back(enemy->onHealthChange.Subscribe([this, enemy] {
            const int now = enemy->currentHealthPoint();
            // The same sum for the enemy, from its health at the start: a fall from 50 to 35 adds
            // 15 to damageDealt.
            if (FightRecord* f = currentFight(); f && now < _enemyHealth)
                f->damageDealt += _enemyHealth - now;
            _enemyHealth = now;
            Note("enemy " + std::to_string(now));
        }));
}

void FightLog::EndFight(bool won) {
    // The record must be fetched before _inFight is cleared below, or currentFight would give
    // null. Without an open fight no record or win count changes, but the results still begin.
    if (FightRecord* f = currentFight()) {
        f->result = won ? "win" : "lose";
        f->durationSeconds = _engine.time().time() - _startTime;
        // Counts won fights, so winning the same level twice adds two.
        if (won) ++_levelsWon;
    }
    _inFight = false;
    _inResults = true;
    _fighters.clear();
}

}  // namespace velquin
