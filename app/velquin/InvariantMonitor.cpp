/*
 * Checks a run of the game while it plays and collects each breach as a line of text stamped with
 * run, seed, level and frame. Attach hooks handlers into the game's events, and these note state
 * changes, placed rewards, pending skills and start times. AfterFrame then judges those notes
 * against Settings, by the state last announced; only the reward tally is settled in a handler,
 * OnState, on the way home. Settled home visits also feed the growth figures and, when asked for,
 * the relaunch points. CheckRelaunches is static and works from those points alone, after the
 * run's engine is gone.
 */
#include "app/velquin/InvariantMonitor.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>

#include "app/velquin/Relaunch.h"
#include "app/velquin/SkillEffectProbe.h"
#include "combat/Enemy/EnemyBehaviour.h"
#include "combat/Entity/ArenaBounds.h"
#include "combat/Equipment/Equipment.h"
#include "combat/Map/Map.h"
#include "combat/Player/Player.h"
#include "combat/Skills/SkillAnimatorEvent.h"
#include "combat/Skills/SkillBase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "framework/Data/DataManager.h"
#include "game/Game.h"
#include "game/Menus/MenuGame.h"
#include "game/Menus/SkillButton.h"
#include "game/Results/ResultsScreen.h"
#include "merge/Grid/MergeGrid.h"
#include "merge/Grid/MergeGridSlot.h"
#include "merge/Objects/BaseBubble.h"
#include "merge/Unlock/UnlockTypeMergeSlot.h"
#include "sdk/LocalSdks.h"
#include "sdk/SdkHost.h"

namespace velquin {
namespace {

using Velquin::Game;
using Velquin::GameStates;
using Velquin::VQBehaviour;

// OnState takes these as the number of free rewards owed. They have to match what the game hands
// out: if it gave fewer, the return home would report a shortfall, and if it gave more, a lost one
// could go unnoticed.
constexpr int kWinRewards = 3;
constexpr int kLoseRewards = 1;

// " (under Canvas +12, under Game +9)": the parents whose children grew most since `before`.
std::string GrownParents(const std::map<std::string, int>& before, const std::map<std::string, int>& now) {
    // Works out each parent's gain, largest first, and names three at most. With Canvas going from
    // 10 to 22 and Game from 5 to 14, the pairs are 12 and 9. A parent missing from `before`
    // counts from 0; one that shrank or vanished is left out. With no gain at all the result is
    // empty, without brackets.
    std::vector<std::pair<int, std::string>> grown;
    for (const auto& [parent, count] : now) {
        const auto was = before.find(parent);
        const int more = count - (was == before.end() ? 0 : was->second);
        if (more > 0) grown.emplace_back(more, parent);
    }
    std::sort(grown.begin(), grown.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string out;
    for (size_t i = 0; i < grown.size() && i < 3; ++i)
        out += std::string(i == 0 ? " (" : ", ") + "under " + grown[i].second + " +" +
               std::to_string(grown[i].first);
    return out.empty() ? out : out + ")";
}

// One decimal is enough for a report: 12.34 becomes "12.3". snprintf cuts a number too long for
// the buffer instead of writing past it.
std::string Fixed(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// Looked up again on each call, since the map and its enemy can change between fights. Null when
// the game, the map or the enemy is missing.
Velquin::EnemyBehaviour* CurrentEnemy() {
    Game* game = VQBehaviour::GAME.get();
    Velquin::Map* map = game ? game->map() : nullptr;
    return map ? map->enemy.get() : nullptr;
}

// "Shield of HeadDefense0": the skill by its icon's name, and the piece that gives it.
std::string SkillName(const Velquin::SkillBase& skill) {
    // The object's own name is the fallback when there is no icon or its path has no "/Skill" in
    // it. The last match counts, and 6 is the length of "/Skill", so "Icons/Head/SkillShield"
    // gives "Shield".
    std::string name = skill.gameObject()->name();
    if (skill.skillIcon) {
        const std::string& icon = skill.skillIcon->path();
        const size_t at = icon.rfind("/Skill");
        if (at != std::string::npos) name = icon.substr(at + 6);
    }
    const engine::GameObject* piece = skill.gameObject()->parent();
    if (!piece) return name;
    std::string owner = piece->name();
    // Cuts from "(Clone)" to the end, so "HeadDefense0(Clone)" reads "HeadDefense0".
    if (const size_t clone = owner.find("(Clone)"); clone != std::string::npos) owner.erase(clone);
    return name + " of " + owner;
}

Velquin::SkillButton* Button(const engine::Ref<Velquin::SkillButton>& button) {
    return button.get();
}

// The arena of the current map: the floor its fighters stand on and how far from its centre they
// may be.
struct Arena {
    engine::Vector3 centre;
    float top = 0.0f;
    float radius = 0.0f;
    float fallDepth = 0.0f;
};

// Copies the figures out, so a check works on plain values. No bounds for the current map gives
// nullopt, and CheckFighter then judges nothing.
std::optional<Arena> CurrentArena() {
    const Velquin::ArenaBounds* bounds = Velquin::ArenaBounds::OfCurrentMap();
    if (!bounds) return std::nullopt;
    Arena a;
    a.centre = bounds->transform()->position();
    a.top = bounds->floorHeight();
    a.radius = bounds->radius;
    a.fallDepth = bounds->fallDepth;
    return a;
}

}  // namespace

std::string Violation::Line() const {
    return "run " + std::to_string(run) + " seed " + std::to_string(seed) + " level " +
           std::to_string(level) + " frame " + std::to_string(frame) + ": " + what;
}

InvariantMonitor::InvariantMonitor(engine::Engine& engine, int run, uint64_t seed, Settings settings)
    : _engine(engine), _run(run), _seed(seed), _settings(settings) {}

// Level and frame are read at the moment of the call, so a breach has to be reported in the frame
// that finds it. CheckRelaunches can't use this and builds its entries from the stored points.
void InvariantMonitor::Report(const std::string& what) {
    _violations.push_back({_run, _seed, Level(), _engine.time().frameCount(), what});
}

int InvariantMonitor::WaitingRewards() {
    Game* game = VQBehaviour::GAME.get();
    return game ? game->rewardsWaiting().Count() : 0;
}

int InvariantMonitor::Level() const {
    Velquin::DataManager* data = VQBehaviour::DATAMANAGER.get();
    return data ? data->GetLevel() : 0;
}

// The handlers hold `this`, so the monitor must stay where it was built while events can still
// reach it. A second call would subscribe everything again and count each placed reward twice. The
// state is read first, because a change before the subscription is never announced here.
void InvariantMonitor::Attach() {
    Game* game = VQBehaviour::GAME.get();
    if (!game) return;
    _state = game->state();
    _connections.emplace_back(game->onStateChange.Subscribe([this](GameStates s) { OnState(s); }));
    if (Velquin::MergeGrid* board = game->mainMergeGrid.get())
        _connections.emplace_back(
            board->onAddObject.Subscribe([this](Velquin::MergeGrid*, Velquin::MergeGridObject*) {
                // Pieces also land on the board in normal play; only those that arrive between the
                // results opening and the return home count as rewards.
                if (_inResults) ++_placed;
            }));
    WatchSkills();
    // Comes last because a run without ad mediation leaves here, and by then everything else is
    // attached.
    sdk::SdkHost* host = _engine.FindSystem<sdk::SdkHost>();
    sdk::AdMediation* ads = host ? host->adMediation() : nullptr;
    if (!ads) return;
    // The results screen's bonus is announced on its caption; a watched ad owes it.
    _connections.emplace_back(ads->rewarded.onReceivedReward.Subscribe(
        [this](const std::string&, const sdk::AdReward&, const sdk::AdInfo&) {
            Game* g = VQBehaviour::GAME.get();
            Velquin::ResultsScreen* results = g ? g->resultsScreen.get() : nullptr;
            if (_inResults && results) _announced += results->rewardedBonusNumber();
        }));
}

// Watches both ends of a skill: the button's click, which OnSkillFired queues, and the effect
// event, which OnSkillEffect takes off the queue. Whatever is missing is skipped on its own, so
// one absent button does not stop the other from being watched.
void InvariantMonitor::WatchSkills() {
    Game* game = VQBehaviour::GAME.get();
    Velquin::MenuGame* menu = game ? game->menuGame.get() : nullptr;
    if (menu)
        for (bool attack : {true, false}) {
            Velquin::SkillButton* skill = Button(attack ? menu->bAttackSkill : menu->bSupportSkill);
            engine::Button* button = skill ? skill->gameObject()->GetComponent<engine::Button>() : nullptr;
            // The handler keeps only which button it is. The skill is looked up at each tap, so a
            // change of equipment needs no new subscription.
            if (button)
                _connections.emplace_back(
                    button->onClick.Subscribe([this, attack] { OnSkillFired(attack); }));
        }
    Velquin::Player* player = VQBehaviour::PLAYER.get();
    Velquin::SkillAnimatorEvent* receiver = player ? player->skillAnimatorEvent() : nullptr;
    if (!receiver) return;
    auto* probe = receiver->gameObject()->AddComponent<SkillEffectProbe>();
    probe->onSkillEffect = [this] { OnSkillEffect(); };
}

// Queues the tap for CheckSkills to judge. The name is built now and kept as text, while the
// skill's address is kept only for comparing and is not followed later.
void InvariantMonitor::OnSkillFired(bool attack) {
    Game* game = VQBehaviour::GAME.get();
    Velquin::MenuGame* menu = game ? game->menuGame.get() : nullptr;
    Velquin::SkillButton* button = menu ? Button(attack ? menu->bAttackSkill : menu->bSupportSkill) : nullptr;
    const Velquin::SkillBase* skill = button ? button->currentSkill.get() : nullptr;
    if (!skill || _state != GameStates::Playing) return;
    // Whether the skill took the tap is seen after the frame: a tap it refused (another skill's
    // animation runs) starts no cooldown.
    _fired.push_back({SkillName(*skill), skill, button->gameObject()->GetComponent<engine::Button>(),
                      _engine.time().time(), _engine.time().frameCount()});
}

void InvariantMonitor::OnSkillEffect() {
    // Besides having nothing to settle, an empty list has no begin() that could be erased below.
    if (_fired.empty()) return;
    Velquin::Player* player = VQBehaviour::PLAYER.get();
    Velquin::SkillAnimatorEvent* receiver = player ? player->skillAnimatorEvent() : nullptr;
    const void* current = receiver ? receiver->currentSkillUsed.get() : nullptr;
    // The effect belongs to the skill the model plays; an unknown one settles the oldest.
    auto it = std::find_if(_fired.begin(), _fired.end(),
                           [current](const FiredSkill& f) { return f.skill == current; });
    _fired.erase(it != _fired.end() ? it : _fired.begin());
}

// Runs inside the game's state change, with _state still holding the old state until the end.
// Leaving Playing drops the pending skills, because their effects are no longer owed.
void InvariantMonitor::OnState(GameStates state) {
    if (state != GameStates::Playing) _fired.clear();
    switch (state) {
        case GameStates::Playing:
            ++_fightsSeen;
            _fightTooLong = false;
            // Each fight starts with fresh watches, so a breach is reported once per fight and not
            // once per run.
            _playerOut = _enemyOut = FighterWatch{};
            break;
        case GameStates::Win:
        case GameStates::Lose:
            // The free rewards come right after this announcement, inside the same change.
            _inResults = true;
            _announced = state == GameStates::Win ? kWinRewards : kLoseRewards;
            _placed = 0;
            _waitingAtResults = WaitingRewards();
            break;
        case GameStates::Home:
            // What reached the waiting list is its growth since the results opened. After a win
            // with a bonus of 2, 5 are announced; 4 placed and a list grown from 1 to 2 make 5,
            // which is fine, but 3 placed make 4 and are reported. A surplus is not a breach.
            // _inResults keeps a Home that follows no results out of this.
            if (_inResults && _placed + WaitingRewards() - _waitingAtResults < _announced)
                Report("rewards: " + std::to_string(_announced) + " announced, " + std::to_string(_placed) +
                       " reached the main board, " + std::to_string(WaitingRewards() - _waitingAtResults) +
                       " its waiting list");
            _inResults = false;
            // Taken from the unscaled clock, as CheckHome reads it, so the game's time scale does
            // not stretch the wait.
            _homeSince = _engine.time().unscaledTime();
            _homeRead = false;
            break;
        case GameStates::None:
            break;
    }
    // Set after the switch for every state. CheckFight measures the fight's length from this time
    // and names this frame in its report.
    _state = state;
    _stateTime = _engine.time().time();
    _stateFrame = _engine.time().frameCount();
}

// Runs after the frame, when its events have already updated the notes. The fight and home checks
// exclude each other by state, while the ad check runs in all of them.
void InvariantMonitor::AfterFrame() {
    if (_state == GameStates::Playing) CheckFight();
    if (_state == GameStates::Home) CheckHome();
    CheckAds();
}

void InvariantMonitor::CheckFight() {
    const double seconds = _engine.time().time() - _stateTime;
    // With the default limit of 300, a fight begun at 12.0 is reported in the first frame past
    // 312.0. The flag keeps the following frames quiet until the next fight.
    if (!_fightTooLong && seconds > _settings.fightLimit) {
        _fightTooLong = true;
        Report("the fight is still on after " + Fixed(seconds) + " game seconds (since frame " +
               std::to_string(_stateFrame) + ")");
    }
    CheckFighter("player", VQBehaviour::PLAYER.get(), _playerOut);
    CheckFighter("enemy", CurrentEnemy(), _enemyOut);
    CheckSkills();
}

// Being out must last without a break: a single frame back inside clears `since`, and the clock
// starts anew. With a grace of 0.5, out from 10.0 counts at 10.5. Each kind of breach passes its
// own `since`, so the two are timed apart.
bool InvariantMonitor::OutTooLong(bool out, double& since) const {
    if (!out) {
        since = -1.0;
        return false;
    }
    const double now = _engine.time().time();
    if (since < 0.0) since = now;
    return now - since >= _settings.outsideGrace;
}

void InvariantMonitor::CheckFighter(const char* who, const Velquin::EntityDamageable* entity,
                                    FighterWatch& watch) {
    if (!entity) return;
    const std::optional<Arena> arena = CurrentArena();
    if (!arena) return;
    const engine::Vector3 p = entity->transform()->position();
    // Measured across the floor only, in x and z; height is judged separately, so a jump does not
    // count as leaving the arena.
    const float away = std::hypot(p.x - arena->centre.x, p.z - arena->centre.z);
    // Written only for a breach: this runs every frame.
    const auto where = [&p] { return " at (" + Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ")"; };
    // The larger of the two applies: a fall depth of 0.2 still allows the default 0.5, and one of
    // 2.0 allows 2.0.
    const float depth = std::max(_settings.groundTolerance, arena->fallDepth);
    if (OutTooLong(p.y < arena->top - depth, watch.belowSince) && !watch.belowReported) {
        watch.belowReported = true;
        Report(std::string(who) + " below the ground" + where());
    }
    if (OutTooLong(away > arena->radius, watch.outsideSince) && !watch.outsideReported) {
        watch.outsideReported = true;
        Report(std::string(who) + " outside its arena, " + Fixed(away) + " units from its centre (arena " +
               Fixed(arena->radius) + ")" + where());
    }
}

void InvariantMonitor::CheckSkills() {
    Velquin::Player* player = VQBehaviour::PLAYER.get();
    Velquin::EnemyBehaviour* enemy = CurrentEnemy();
    // A fallen fighter ends the fight: what its skills were doing is cut short.
    if (!player || !enemy || player->currentHealthPoint() <= 0 || enemy->currentHealthPoint() <= 0) {
        _fired.clear();
        return;
    }
    const double now = _engine.time().time();
    // Erasing hands back the next entry, so only the branch that keeps an entry steps forward.
    for (auto it = _fired.begin(); it != _fired.end();) {
        // Asked in the first check after the tap: a button that can still be pressed means no
        // cooldown began, and the entry goes without a report. Once set, `taken` stays, so a
        // cooldown that ends before the effect comes does not drop the entry.
        if (!it->taken) {
            const engine::Button* button = it->button.get();
            it->taken = button && !button->IsInteractable();
            if (!it->taken) {
                it = _fired.erase(it);
                continue;
            }
        }
        // With the default wait of 3, a skill fired at 10.0 is reported in the first frame past
        // 13.0.
        if (now - it->time <= _settings.skillEffectWait) {
            ++it;
            continue;
        }
        Report("skill " + it->name + " fired at frame " + std::to_string(it->frame) +
               ": its effect never came");
        it = _fired.erase(it);
    }
}

void InvariantMonitor::CheckHome() {
    // One reading per visit: OnState clears _homeRead on each arrival, and the reading waits until
    // the screen has settled. Growth is sampled even when relaunches are turned off.
    if (_homeRead || _engine.time().unscaledTime() - _homeSince < _settings.homeSettle) return;
    _homeRead = true;
    SampleGrowth();
    if (!_settings.relaunch) return;
    // Store and snapshot are taken together, with no frame between them, so they describe the same
    // moment. Otherwise CheckRelaunches could find differences that the relaunch did not cause.
    _relaunches.push_back(
        {Level(), _engine.time().frameCount(), Relaunch::CaptureStore(_engine), GameSnapshot::Read()});
}

void InvariantMonitor::CheckAds() {
    sdk::LocalSdks* sdks = _engine.FindSystem<sdk::LocalSdks>();
    if (!sdks || !sdks->localAdMediation().ShownAd()) {
        _tweensAtAd = -1;
        return;
    }
    const int tweens = engine::TweenManager::Of(_engine).activeCount();
    // The first frame of an ad sets the mark, and a frame without one clears it. From 50 tweens
    // with a slack of 40, 90 pass and 91 are reported. The report flag is not cleared, so a run
    // reports this once.
    if (_tweensAtAd < 0) _tweensAtAd = tweens;
    if (_adPileReported || tweens <= _tweensAtAd + _settings.tweenSlack) return;
    _adPileReported = true;
    Report("tweens pile up while a full-screen ad is up: " + std::to_string(_tweensAtAd) + " when it came, " +
           std::to_string(tweens) + " now");
}

void InvariantMonitor::SampleGrowth() {
    Game* game = VQBehaviour::GAME.get();
    Velquin::MergeGrid* board = game ? game->mainMergeGrid.get() : nullptr;
    // The first launch's tutorial runs until the first fight: figures count from the first return.
    if (!board || _fightsSeen == 0) return;
    std::map<std::string, int> byParent;
    const int objects = CountLiveObjects(byParent);
    bool bubble = false;
    const engine::Vector2Int size = board->gridSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const Velquin::MergeGridSlot* slot = board->GetSlot(x, y, true);
            bubble = bubble || (slot && dynamic_cast<const Velquin::BaseBubble*>(slot->gridObject()));
        }
    // The first sample becomes the mark for the rest of the run, and -1 means there is none yet.
    // From 120 objects with a slack of 20, 140 pass and 141 are reported, once. The figures by
    // parent are kept so that the report can name where the growth sits.
    if (_baseObjects < 0) {
        _baseObjects = objects;
        _baseObjectsByParent = byParent;
    } else if (!_objectsReported && objects > _baseObjects + _settings.objectSlack) {
        _objectsReported = true;
        Report("live objects outside the boards, the worn pieces and the map grew from " +
               std::to_string(_baseObjects) + " to " + std::to_string(objects) +
               GrownParents(_baseObjectsByParent, byParent));
    }
    // A bubble runs tweens of its own for as long as it lives.
    if (bubble) return;
    // Reached only without a bubble, so the mark for tweens may come from a later visit than the
    // one for objects.
    const int tweens = engine::TweenManager::Of(_engine).activeCount();
    if (_baseTweens < 0) {
        _baseTweens = tweens;
    } else if (!_tweensReported && tweens > _baseTweens + _settings.tweenSlack) {
        _tweensReported = true;
        Report("live tweens grew from " + std::to_string(_baseTweens) + " to " + std::to_string(tweens));
    }
}

int InvariantMonitor::CountLiveObjects(std::map<std::string, int>& byParent) const {
    byParent.clear();
    Game* game = VQBehaviour::GAME.get();
    std::vector<const engine::Transform*> skipped;
    if (game) {
        for (Velquin::MergeGrid* board : {game->mainMergeGrid.get(), game->equipmentMergeGrid.get()})
            if (board) skipped.push_back(board->transform());
        if (Velquin::UnlockTypeMergeSlot* unlock = game->unlockTypeMergeSlot.get())
            skipped.push_back(unlock->transform());
        if (Velquin::Map* map = game->map()) skipped.push_back(map->transform());
    }
    int count = 0;
    std::vector<const engine::Transform*> open;
    for (engine::GameObject* root : _engine.Roots()) open.push_back(root->transform());
    // Walks the tree with a stack of its own instead of recursion. A skipped object leaves before
    // its children are pushed, so its whole subtree stays out of the count.
    while (!open.empty()) {
        const engine::Transform* t = open.back();
        open.pop_back();
        // Worn pieces grow with the tier of what is worn, as the boards do with what lies on them.
        if (t->gameObject()->IsDestroying() ||
            std::find(skipped.begin(), skipped.end(), t) != skipped.end() ||
            t->gameObject()->GetComponent<Velquin::Equipment>())
            continue;
        ++count;
        // Counted by name, so parents that share a name share one figure; roots go under "(top)".
        ++byParent[t->parent() ? t->parent()->gameObject()->name() : "(top)"];
        for (int i = 0; i < t->childCount(); ++i) open.push_back(t->GetChild(i));
    }
    return count;
}

// Takes level and frame from each point, because the engine that could tell them no longer exists.
// A point gives one entry at most: either the reload did not start, or the list of differences was
// not empty.
std::vector<Violation> InvariantMonitor::CheckRelaunches(const std::vector<RelaunchPoint>& points,
                                                         const Options& options, int run, uint64_t seed) {
    std::vector<Violation> found;
    for (const RelaunchPoint& point : points) {
        const std::optional<GameSnapshot> relaunched = Relaunch::Reload(point.store, options);
        std::string what;
        if (!relaunched)
            what = "a relaunch from home here does not start";
        else if (std::string diff = point.left.Differences(*relaunched); !diff.empty())
            what = "a relaunch from home here finds what was left changed: " + diff;
        if (!what.empty()) found.push_back({run, seed, point.level, point.frame, what});
    }
    return found;
}

}  // namespace velquin
