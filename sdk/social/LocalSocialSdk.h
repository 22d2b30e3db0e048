#pragma once
// The social SDK, recorded. Start-up answers after a delay of real time and may be set to fail (the
// initialised callback still comes, with IsInitialized false). Tests cover and uncover the game.
#include <string>
#include <vector>

#include "sdk/common/DelayedCalls.h"
#include "sdk/social/SocialSdk.h"

namespace sdk {

struct LocalSocialSettings {
    double initDelay = 0.3;
    bool initSucceeds = true;
};

class LocalSocialSdk : public SocialSdk {
public:
    explicit LocalSocialSdk(LocalSocialSettings settings = {}) : _settings(settings) {}

    void SetSettings(LocalSocialSettings settings) { _settings = settings; }
    void Update(double realDelta) override { _calls.Advance(realDelta); }

    bool IsInitialized() const override { return _initialized; }
    void Init(InitCallback onInitialized, VisibilityCallback onVisibilityChanged) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& eventName) override;

    // The SDK covers (false) or uncovers (true) the game; delivered at the next Update.
    void SetGameShown(bool shown);

    int initCalls() const { return _initCalls; }
    // Activations reported while initialised; those made before are dropped.
    int activations() const { return _activations; }
    int droppedActivations() const { return _droppedActivations; }
    const std::vector<std::string>& loggedEvents() const { return _events; }

private:
    LocalSocialSettings _settings;
    DelayedCalls _calls;
    bool _initialized = false;
    bool _initializing = false;
    int _initCalls = 0;
    int _activations = 0;
    int _droppedActivations = 0;
    std::vector<std::string> _events;
    VisibilityCallback _onVisibility;
};

}  // namespace sdk
