#pragma once
// The local stand-in of every SDK, for headless runs, the desktop front end and tests. Installing
// hands them to the engine's SDK host, which owns and advances them; this system keeps their test
// controls (forced failures, skips and clicks, answers, what the game asked for) for front ends and
// tests. The controls are valid while the host holds those stand-ins.
#include "engine/core/EngineSystem.h"
#include "sdk/ads/LocalAdMediation.h"
#include "sdk/attribution/LocalAdjustSdk.h"
#include "sdk/attribution/LocalTenjinSdk.h"
#include "sdk/haptics/LocalHaptics.h"
#include "sdk/rate/LocalRatePopup.h"
#include "sdk/social/LocalSocialSdk.h"
#include "sdk/video/LocalVideoPlayers.h"

namespace engine {
class Engine;
}

namespace sdk {

class LocalSdks : public engine::EngineSystem {
public:
    // Installs the stand-ins into the engine's host on the first call; every call returns their
    // controls.
    static LocalSdks& Install(engine::Engine& engine);

    LocalAdMediation& localAdMediation() const { return *_ads; }
    LocalAdjustSdk& localAdjust() const { return *_adjust; }
    LocalTenjinSdk& localTenjin() const { return *_tenjin; }
    LocalSocialSdk& localSocial() const { return *_social; }
    LocalRatePopup& localRatePopup() const { return *_rate; }
    LocalHaptics& localHaptics() const { return *_haptics; }
    std::shared_ptr<LocalVideoPlayer> CreateLocalVideoPlayer(LocalVideoSettings settings = {}) const {
        return _videoPlayers->CreateLocalVideoPlayer(settings);
    }

private:
    LocalAdMediation* _ads = nullptr;
    LocalAdjustSdk* _adjust = nullptr;
    LocalTenjinSdk* _tenjin = nullptr;
    LocalSocialSdk* _social = nullptr;
    LocalRatePopup* _rate = nullptr;
    LocalHaptics* _haptics = nullptr;
    LocalVideoPlayers* _videoPlayers = nullptr;
};

}  // namespace sdk
