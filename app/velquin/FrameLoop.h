#pragma once
// The game's one frame loop, over whichever front end is installed (app/velquin/FrontEnd.h says
// how one plugs in): the front end's events through the one input path, pause while in the
// background, the script's events, Engine::Step, then the front end draws. It runs one frame per
// RunFrame call, so a browser can call it back per animation frame; Run loops for native front ends.
#include <cstdint>
#include <functional>

#include "app/velquin/FrontEndInput.h"

namespace engine {
class Engine;
}

namespace velquin {

class FrontEnd;

struct FrameLoopSettings {
    // The frame time of every step, for repeatable runs; 0 steps on the wall clock.
    float dt = 0.0f;
    // Frames to step before the loop ends; negative: until quit.
    int64_t frames = -1;
};

// Where a frame's time went (wall clock, milliseconds), for a closing log line.
struct FrameTimes {
    int64_t frames = 0;
    double total = 0.0;
    double drawing = 0.0;
    double worst = 0.0;
};

class FrameLoop {
public:
    FrameLoop(engine::Engine& engine, FrontEnd& frontEnd, FrameLoopSettings settings);

    // Runs one frame (or, in the background, waits for the front end); false once the run is over:
    // the frame limit reached, the engine quit, the front end asked to quit or `done` said so.
    bool RunFrame();
    // Frames until RunFrame says the run is over.
    void Run();

    FrontEndInput& input() { return _input; }
    // Frames stepped so far.
    int64_t frames() const { return _frames; }
    const FrameTimes& times() const { return _times; }

    // Called right before each step (a bot's input) and right after it (what watches the run).
    std::function<void()> beforeStep;
    std::function<void()> afterStep;
    // Asked before each frame; true ends the run.
    std::function<bool()> done;

private:
    bool Over() const;
    void SetBackground(bool background);

    engine::Engine& _engine;
    FrontEnd& _frontEnd;
    FrameLoopSettings _settings;
    FrontEndInput _input;
    int64_t _frames = 0;
    bool _over = false;
    bool _paused = false;
    bool _pauseAnnounced = false;
    FrameTimes _times;
};

}  // namespace velquin
