#pragma once
// The outside SDKs the game talks to, as one engine service: the local stand-in of each, reached
// through its interface by game code and through its local type by tests and front ends. Every frame
// (input phase) it advances them on real time, so their callbacks arrive on the main thread and keep
// running while game time is frozen.
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/net/HttpClient.h"
#include "sdk/ads/LocalAdMediation.h"
#include "sdk/attribution/LocalAdjustSdk.h"
#include "sdk/attribution/LocalTenjinSdk.h"
#include "sdk/haptics/LocalHaptics.h"
#include "sdk/rate/LocalRatePopup.h"
#include "sdk/social/LocalSocialSdk.h"
#include "sdk/video/LocalVideoPlayer.h"

namespace sdk {

class SdkHost : public engine::EngineSystem {
public:
    // Videos are larger than API answers; the players' downloads get their own cap.
    static constexpr size_t kMaxVideoBytes = 32u * 1024u * 1024u;

    SdkHost();
    ~SdkHost() override;

    AdMediation& adMediation() { return _ads; }
    AdjustSdk& adjust() { return _adjust; }
    TenjinSdk& tenjin() { return _tenjin; }
    SocialSdk& social() { return _social; }
    RatePopup& ratePopup() { return _rate; }
    Haptics& haptics() { return _haptics; }
    // A new player; it is advanced every frame while someone holds it.
    std::shared_ptr<VideoPlayer> CreateVideoPlayer() { return CreateLocalVideoPlayer(); }

    LocalAdMediation& localAdMediation() { return _ads; }
    LocalAdjustSdk& localAdjust() { return _adjust; }
    LocalTenjinSdk& localTenjin() { return _tenjin; }
    LocalSocialSdk& localSocial() { return _social; }
    LocalRatePopup& localRatePopup() { return _rate; }
    LocalHaptics& localHaptics() { return _haptics; }
    std::shared_ptr<LocalVideoPlayer> CreateLocalVideoPlayer(LocalVideoSettings settings = {});

    // One frame of `realDelta` seconds of real time.
    void Update(double realDelta);
    void OnInput() override;

private:
    LocalAdMediation _ads;
    LocalAdjustSdk _adjust;
    LocalTenjinSdk _tenjin;
    LocalSocialSdk _social;
    LocalRatePopup _rate;
    LocalHaptics _haptics;
    std::shared_ptr<engine::HttpClient> _http;  // made with the first video player
    std::vector<std::weak_ptr<LocalVideoPlayer>> _videoPlayers;
};

}  // namespace sdk
