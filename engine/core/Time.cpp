#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    unscaledDelta = std::max(0.0f, unscaledDelta);
    ++_frameCount;
    _scale = _requestedScale;
    _unscaledDeltaTime = unscaledDelta;
    _unscaledTime += unscaledDelta;
    _deltaTime = std::min(unscaledDelta, kMaximumDeltaTime) * _scale;
    _time += _deltaTime;
}

}  // namespace engine
