/*
 * Runs the game frame by frame: the front end polls events, the engine steps, and the front end
 * presents the result. It ends on the frame limit, a quit from the engine or the front end, or the
 * done callback, and adds up frame times on the way.
 */
#include "app/velquin/FrameLoop.h"

#include <chrono>

#include "app/velquin/FrontEnd.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace velquin {
namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

FrameLoop::FrameLoop(engine::Engine& engine, FrontEnd& frontEnd, FrameLoopSettings settings)
    : _engine(engine), _frontEnd(frontEnd), _settings(settings), _input(engine) {}

bool FrameLoop::Over() const {
    // A negative frame count means no limit.
    return (_settings.frames >= 0 && _frames >= _settings.frames) || _engine.hasQuit() || (done && done());
}

void FrameLoop::SetBackground(bool background) {
    // Engine and audio are told only when the state changes, not every frame.
    if (background == _paused) return;
    _paused = background;
    _engine.SetPaused(background);
    if (auto* audio = _engine.FindSystem<engine::AudioSystem>()) audio->SetPaused(background);
}

bool FrameLoop::RunFrame() {
    // _over latches, so later calls return false without asking Over again.
    if (_over || (_over = Over())) return false;
    _frontEnd.PollEvents(_input);
    if (_frontEnd.quitRequested()) {
        _over = true;
        return false;
    }
    SetBackground(_frontEnd.inBackground());
    // The frame that finds the pause announces it; then the game stands still until it is back.
    if (_paused && _pauseAnnounced) {
        // Frames spent here add nothing to _frames or the timings, so a pause does not use up the
        // frame limit.
        _frontEnd.WhilePaused(_input);
        return true;
    }
    _pauseAnnounced = _paused;

    const auto start = Clock::now();
    _input.BeforeFrame();
    if (beforeStep) beforeStep();
    if (_settings.dt > 0.0f)
        _engine.Step(_settings.dt);
    else
        _engine.StepRealtime();
    ++_frames;
    if (afterStep) afterStep();
    const auto stepped = Clock::now();
    // Known before presenting only for the frame limit; a quit or done is noticed by the next
    // call.
    const bool last = _settings.frames >= 0 && _frames >= _settings.frames;
    _frontEnd.Present(_engine, _input.screens(), last);
    const auto end = Clock::now();

    const double frameMs = Milliseconds(end - start);
    ++_times.frames;
    _times.total += frameMs;
    // Drawing time is part of the total, not added to it.
    _times.drawing += Milliseconds(end - stepped);
    if (frameMs > _times.worst) _times.worst = frameMs;
    return !last;
}

void FrameLoop::Run() {
    while (RunFrame()) {
    }
}

}  // namespace velquin
