/*
 * Simulates start-up and visibility changes by posting their callbacks to _calls, so they run from
 * Update and not inside the call that asked for them.
 */
#include "sdk/social/LocalSocialSdk.h"

#include <utility>

namespace sdk {

void LocalSocialSdk::Init(InitCallback onInitialized, VisibilityCallback onVisibilityChanged) {
    ++_initCalls;
    _onVisibility = std::move(onVisibilityChanged);
    if (_initializing) return;
    _initializing = true;
    _calls.Post(_settings.initDelay, [this, onInitialized = std::move(onInitialized)] {
        _initializing = false;
        // An earlier success is kept even if a later start is set to fail.
        _initialized = _initialized || _settings.initSucceeds;
        if (onInitialized) onInitialized();
    });
}

void LocalSocialSdk::ActivateApp() {
    if (!_initialized) {
        ++_droppedActivations;
        return;
    }
    ++_activations;
}

void LocalSocialSdk::LogAppEvent(const std::string& eventName) {
    _events.push_back(eventName);
}

void LocalSocialSdk::SetGameShown(bool shown) {
    _calls.Post(0.0, [this, shown] {
        // _onVisibility is read at delivery, so the latest Init decides who hears it.
        if (_onVisibility) _onVisibility(shown);
    });
}

}  // namespace sdk
