#pragma once
// Watches a headless run's fights through the game's own events: one record per fight (level, map,
// dinosaur, worn pieces, result, duration, damage, skills, rewards, ads) and a log of every fight
// event with its frame, whose hash tells two runs apart. It only listens, so a replay keeps the
// same log as the run it replays.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/velquin/AutoplayReport.h"
#include "engine/core/Event.h"
#include "framework/Core/GameStateEvents.h"

namespace engine {
class Engine;
}

namespace velquin {

class FightLog {
public:
    FightLog(engine::Engine& engine, int run) : _engine(engine), _run(run) {}

    // Subscribes to the game and the ads; call once the scene is loaded.
    void Attach();

    const std::vector<FightRecord>& fights() const { return _fights; }
    // The fight events, a line each: "<frame> <what>".
    const std::string& events() const { return _events; }
    int levelsWon() const { return _levelsWon; }
    // True between a fight's end and the return home (rewards are still coming).
    bool inResults() const { return _inResults; }
    // The current fight's record (started but not ended), if any.
    FightRecord* currentFight();

    // 64-bit FNV-1a, stable across builds, for hashes printed and compared between processes.
    static uint64_t Hash(const std::string& text);

private:
    void Note(const std::string& what);
    void OnState(Velquin::GameStates state);
    void StartFight();
    void EndFight(bool won);
    void WatchFighters();

    engine::Engine& _engine;
    int _run = 0;
    std::vector<FightRecord> _fights;
    std::string _events;
    int _levelsWon = 0;
    std::map<int, int> _tries;
    bool _inFight = false;
    bool _inResults = false;
    double _startTime = 0.0;
    int _playerHealth = 0;
    int _enemyHealth = 0;
    // Ads shown before the next fight starts (interstitial, rewarded, rewarded watched).
    std::array<int, 3> _pendingAds{};
    std::vector<engine::ScopedConnection> _game;
    std::vector<engine::ScopedConnection> _fighters;
};

}  // namespace velquin
