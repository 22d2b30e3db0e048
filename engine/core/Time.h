#pragma once
// The engine's clocks. Game time and frame time follow the time scale; unscaled time does not.
// A change of the time scale takes effect from the next frame.
#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // A frame never advances game time by more than this (a stalled wall clock does not leap).
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    // Clocks are sums of float frame times and drift from the exact sum by rounding: a moment that
    // is due after a whole number of frames (a wait, a delayed destruction) counts as reached within
    // this much.
    static constexpr double kDueTolerance = 1e-6;

    double time() const { return _inFixedStep ? _fixedTime : _time; }
    // Inside a fixed step this is the fixed step, as a fixed-step callback expects.
    float deltaTime() const { return _inFixedStep ? kFixedDeltaTime : _deltaTime; }
    double unscaledTime() const { return _unscaledTime; }
    float unscaledDeltaTime() const { return _unscaledDeltaTime; }
    double fixedTime() const { return _fixedTime; }
    float fixedDeltaTime() const { return kFixedDeltaTime; }
    float timeScale() const { return _requestedScale; }
    void SetTimeScale(float scale) { _requestedScale = scale < 0.0f ? 0.0f : scale; }
    int64_t frameCount() const { return _frameCount; }
    bool inFixedStep() const { return _inFixedStep; }
    // Whether game time has reached `moment`, within kDueTolerance.
    bool Reached(double moment) const { return time() + kDueTolerance >= moment; }

private:
    friend class Engine;
    // Frames whose times add up to a step may bank a rounding error short of it (three frames of
    // a third of a step): such a step is due in that frame, not one frame late.
    static constexpr double kFixedStepTolerance = 1e-9;

    // Starts a frame that lasted `unscaledDelta` seconds of real time; its game time is banked for
    // the fixed steps.
    void BeginFrame(float unscaledDelta);
    // Enters the next fixed step the banked game time covers: fixed time advances by one step and
    // deltaTime reads the step until EndFixedStep. False when no step is due (never at time scale 0).
    bool BeginFixedStep();
    void EndFixedStep() { _inFixedStep = false; }

    double _time = 0.0;
    double _unscaledTime = 0.0;
    double _fixedTime = 0.0;
    double _fixedAccumulator = 0.0;
    float _deltaTime = 0.0f;
    float _unscaledDeltaTime = 0.0f;
    float _scale = 1.0f;
    float _requestedScale = 1.0f;
    int64_t _frameCount = 0;
    bool _inFixedStep = false;
};

}  // namespace engine
