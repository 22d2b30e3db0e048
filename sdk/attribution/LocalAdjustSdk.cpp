/*
 * Records attribution calls in memory: events are kept only after a Start with a non-empty token,
 * and the first such Start fixes the configuration.
 */
#include "sdk/attribution/LocalAdjustSdk.h"

#include "engine/log/Log.h"

namespace sdk {

void LocalAdjustSdk::Start(const AdjustConfig& config) {
    // Logged before the checks, so repeated and refused starts are recorded too.
    _startCalls.push_back(config);
    if (_started) return;
    if (config.appToken.empty()) {
        engine::Log::Error("[LocalAdjust] start refused: empty app token");
        return;
    }
    _active = config;
    _started = true;
}

void LocalAdjustSdk::TrackEvent(const std::string& eventToken) {
    if (!_started) {
        ++_dropped;
        return;
    }
    _events.push_back(eventToken);
}

AdjustLogLevel LocalAdjustSdk::effectiveLogLevel() const {
    // Suppress without its permission flag falls back to Assert.
    if (_active.logLevel == AdjustLogLevel::Suppress && !_active.allowSuppressLogLevel)
        return AdjustLogLevel::Assert;
    return _active.logLevel;
}

}  // namespace sdk
