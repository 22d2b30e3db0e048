#pragma once
// Eyes on a run of the real game: after every frame it checks what must always hold, and reports
// each breach once, with the run, seed, level and frame.
//   - a fight ends within `fightLimit` game seconds;
//   - both fighters stay above the ground and within their arena;
//   - a skill fired from its button reaches its effect event;
//   - the rewards the results screen announces reach the main board or its waiting list;
//   - live objects (outside the boards, the worn pieces and the map) and tweens do not grow from
//     level to level,
//     nor pile up while a full-screen ad is up;
//   - what the player left at home comes back after a relaunch: each home visit's store is kept,
//     and CheckRelaunches replays them in fresh engines once the run's own engine is gone.
// It only watches; a run plays the same with it or without it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/velquin/GameSnapshot.h"
#include "app/velquin/Options.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "framework/Core/GameStateEvents.h"

namespace engine {
class Button;
class Engine;
}  // namespace engine
namespace Velquin {
class EntityDamageable;
}

namespace velquin {

struct Violation {
    int run = 0;
    uint64_t seed = 0;
    int level = 0;
    int64_t frame = 0;
    std::string what;
    // "run 3 seed 12 level 7 frame 40211: <what>"
    std::string Line() const;
};

// A home visit to relaunch from: the store as it was and what the game showed.
struct RelaunchPoint {
    int level = 0;
    int64_t frame = 0;
    std::string store;
    GameSnapshot left;
};

class InvariantMonitor {
public:
    struct Settings {
        double fightLimit = 300.0;
        // Game seconds a fired skill's animation has to reach its effect.
        double skillEffectWait = 3.0;
        // Below the floor by this much at least counts as fallen through (an arena may allow more).
        float groundTolerance = 0.5f;
        // Game seconds a fighter may be out before it counts: the arena brings back one that slips out.
        double outsideGrace = 0.5;
        // Growth over the first level's figures that counts as a leak.
        int objectSlack = 20;
        int tweenSlack = 40;
        // Real seconds at home before the boards are read: the screen has come in, the bot waits longer.
        float homeSettle = 0.75f;
        bool relaunch = true;
    };

    InvariantMonitor(engine::Engine& engine, int run, uint64_t seed)
        : InvariantMonitor(engine, run, seed, Settings{}) {}
    InvariantMonitor(engine::Engine& engine, int run, uint64_t seed, Settings settings);

    // Subscribes to the game, its boards and buttons, and the ads; call once the scene is loaded.
    void Attach();
    // The checks of the frame just played.
    void AfterFrame();

    const std::vector<Violation>& violations() const { return _violations; }
    // The home visits kept for CheckRelaunches, handed over once.
    std::vector<RelaunchPoint> TakeRelaunchPoints() { return std::move(_relaunches); }

    // Relaunches each point in a fresh engine started as `options` says and reports what differs
    // from what was left. No other engine of the game may be alive.
    static std::vector<Violation> CheckRelaunches(const std::vector<RelaunchPoint>& points,
                                                  const Options& options, int run, uint64_t seed);

private:
    // A fighter's breaches in the fight under way: since when it has been out, and what was reported.
    struct FighterWatch {
        double belowSince = -1.0;
        double outsideSince = -1.0;
        bool belowReported = false;
        bool outsideReported = false;
    };
    struct FiredSkill {
        std::string name;
        const void* skill = nullptr;
        // Its button, whose cooldown shows that the skill took the tap.
        engine::Ref<engine::Button> button;
        double time = 0.0;
        int64_t frame = 0;
        bool taken = false;
    };

    void Report(const std::string& what);
    // True once `since` (set now when -1 and `out`, cleared when not) is older than the grace.
    bool OutTooLong(bool out, double& since) const;
    int Level() const;
    static int WaitingRewards();
    void OnState(Velquin::GameStates state);
    void WatchSkills();
    void OnSkillFired(bool attack);
    void OnSkillEffect();
    void CheckFight();
    void CheckFighter(const char* who, const Velquin::EntityDamageable* fighter, FighterWatch& watch);
    void CheckSkills();
    void CheckHome();
    void CheckAds();
    void SampleGrowth();
    // Live objects outside the boards, the worn pieces and the map; `byParent` gets their number by parent
    // name.
    int CountLiveObjects(std::map<std::string, int>& byParent) const;

    engine::Engine& _engine;
    int _run = 0;
    uint64_t _seed = 0;
    Settings _settings;
    std::vector<Violation> _violations;
    std::vector<RelaunchPoint> _relaunches;
    std::vector<engine::ScopedConnection> _connections;

    Velquin::GameStates _state = Velquin::GameStates::None;
    double _stateTime = 0.0;
    int64_t _stateFrame = 0;
    double _homeSince = 0.0;
    int _fightsSeen = 0;
    bool _homeRead = false;
    // The fight under way.
    bool _fightTooLong = false;
    FighterWatch _playerOut;
    FighterWatch _enemyOut;
    std::vector<FiredSkill> _fired;
    // Rewards of the results on screen: announced and placed on the main board.
    bool _inResults = false;
    int _announced = 0;
    int _placed = 0;
    // The game's waiting list when the results opened: a full board keeps rewards there.
    int _waitingAtResults = 0;
    // Growth: the first sampled level's figures, and whether each was reported.
    int _baseObjects = -1;
    std::map<std::string, int> _baseObjectsByParent;
    int _baseTweens = -1;
    bool _objectsReported = false;
    bool _tweensReported = false;
    // Tweens when the full-screen ad on screen came up (-1: none is up).
    int _tweensAtAd = -1;
    bool _adPileReported = false;
};

}  // namespace velquin
