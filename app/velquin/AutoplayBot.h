#pragma once
// A reasonable player for headless runs. It reads the scene and plays through the same input a
// person uses: pointer presses, drags and taps on the boards, the interface buttons and the
// joystick, all fed through the headless front end (so an ad on screen takes them as its own view
// would). At home it merges, wears and unlocks (BoardPlanner), switches to the dinosaur type that
// fights best with what it wears (TypeChooser), then presses play; in a fight it
// steers and fires (FightPilot); on the results it claims the rewarded bonus, then goes home.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "app/velquin/BoardPlanner.h"
#include "app/velquin/FightPilot.h"
#include "engine/input/InputEvent.h"
#include "engine/math/Vector2.h"
#include "framework/Core/GameStateEvents.h"

namespace engine {
class Button;
class Engine;
class Transform;
}  // namespace engine

namespace velquin {

class FightLog;
class FrontEndInput;

class AutoplayBot {
public:
    struct Settings {
        // Levels to win; the bot stops once it has.
        int levels = 30;
        // Watch rewarded ads to their end, or skip them with the ad's own button.
        bool watchRewarded = true;
        // Tries at one level before the bot gives up on the run.
        int maxTriesPerLevel = 12;
    };

    AutoplayBot(engine::Engine& engine, FrontEndInput& frontEnd, const FightLog& log, Settings settings);

    // Feeds the events of the gesture under way that fall on the coming frame.
    void BeforeFrame();
    // Looks at the game after a frame and plans what to do next.
    void AfterFrame();

    bool done() const { return !_stop.empty(); }
    // Why the bot stopped: "levels played" or "no progress: ...".
    const std::string& stopReason() const { return _stop; }

    // The stick input that moves the dinosaur along `worldDirection` (x, z on the ground) for a
    // camera whose right and forward axes, flattened onto the ground, are `right` and `forward`.
    static engine::Vector2 StickFor(engine::Vector2 worldDirection, engine::Vector2 right,
                                    engine::Vector2 forward);

private:
    struct Timed {
        int64_t frame = 0;
        engine::InputEvent event;
    };
    struct CellRef {
        engine::Transform* transform = nullptr;
    };

    int64_t NextFrame() const;
    float Seconds(int frames) const;
    int Frames(float seconds) const;
    void Wait(float seconds);
    void Stop(const std::string& reason);
    void At(int64_t frame, engine::InputEventKind kind, engine::Vector2 position);
    void Tap(engine::Vector2 point);
    void Drag(engine::Vector2 from, engine::Vector2 to);
    void ReleaseStick();

    std::optional<engine::Vector2> ScreenPointOf(const engine::Transform* transform) const;
    std::optional<engine::Vector2> ButtonPoint(const engine::Button* button) const;
    // The no-connection card's retry button, when the scene has one.
    const engine::Button* RetryButton() const;
    // A widget of the interface lies over the point (it would take the press).
    bool Covered(engine::Vector2 point) const;

    bool HandleAd();
    void HomeStep();
    // Presses a type arrow when another type would fight clearly better; true when it did.
    bool SwitchTypeStep(const BoardView& view);
    BoardView ReadBoards(std::vector<CellRef>& where) const;
    static std::string Signature(const BoardView& view);
    void FightStep();
    void Steer(engine::Vector2 worldDirection);
    void Fire(const engine::Button* button);
    void ResultsStep();

    engine::Engine& _engine;
    FrontEndInput& _frontEnd;
    const FightLog& _log;
    Settings _settings;
    BoardPlanner _planner;
    FightPilot _pilot;
    std::deque<Timed> _gesture;
    int64_t _busyUntil = 0;
    std::string _stop;

    Velquin::GameStates _state = Velquin::GameStates::None;
    int64_t _stateSince = 0;
    // The move under way and the boards before it, to see whether the scene took it.
    std::optional<BoardMove> _move;
    std::string _before;
    int _playTaps = 0;
    int _idleHomeChecks = 0;
    bool _claimTried = false;
    // The ad on screen since this frame (0: none).
    int64_t _adSince = 0;
    bool _adTapped = false;
    // The stick is held, with this input.
    bool _holding = false;
    engine::Vector2 _stick;
    // The enemy's health when the attack skill was last fired, and attacks in a row that missed.
    int64_t _attackAt = 0;
    int _healthAtAttack = 0;
    int _misses = 0;
    // When the misses made the bot walk back into the open (0: not walking).
    int64_t _stuckSince = 0;
    // Where the last queued pointer event was, for a release.
    engine::Vector2 _lastPointer;
};

}  // namespace velquin
