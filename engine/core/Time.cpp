/*
 * Advances the clocks once per frame and pays the banked game time out in fixed steps, which
 * BeginFixedStep grants one at a time until too little is left.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    ++_frameCount;
    _scale = _requestedScale;
    _unscaledDeltaTime = unscaledDelta;
    _unscaledTime += unscaledDelta;
    // Clamped before scaling: a 1 s stall at scale 0.5 adds 1/6 s.
    _deltaTime = std::min(unscaledDelta, kMaximumDeltaTime) * _scale;
    _time += _deltaTime;
    _fixedAccumulator += _deltaTime;
}

bool Time::BeginFixedStep() {
    if (_scale <= 0.0f || _fixedAccumulator + kFixedStepTolerance < kFixedDeltaTime) return false;
    _fixedAccumulator -= kFixedDeltaTime;
    _fixedTime += kFixedDeltaTime;
    _inFixedStep = true;
    return true;
}

}  // namespace engine
