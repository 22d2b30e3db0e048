#pragma once
// The outside SDKs the game talks to, as one engine service. The front end (or a test) installs the
// SDKs it chooses; the host owns them and the services reach them only through their interfaces.
// Every frame (input phase) it advances what it holds on real time, so their callbacks arrive on the
// main thread and keep running while game time is frozen.
#include <memory>

#include "engine/core/EngineSystem.h"
#include "sdk/ads/AdMediation.h"
#include "sdk/attribution/AdjustSdk.h"
#include "sdk/attribution/TenjinSdk.h"
#include "sdk/haptics/Haptics.h"
#include "sdk/rate/RatePopup.h"
#include "sdk/social/SocialSdk.h"
#include "sdk/video/VideoPlayer.h"

namespace sdk {

class SdkHost : public engine::EngineSystem {
public:
    SdkHost();
    ~SdkHost() override;

    // Hands `sdk` to the host, in place of the one of its kind installed before (which is destroyed),
    // and returns it as installed.
    template <class T>
    T& Install(std::unique_ptr<T> sdk) {
        T& installed = *sdk;
        Put(std::move(sdk));
        return installed;
    }

    // The installed SDK of each kind; null when none is.
    AdMediation* adMediation() const { return _ads.get(); }
    AdjustSdk* adjust() const { return _adjust.get(); }
    TenjinSdk* tenjin() const { return _tenjin.get(); }
    SocialSdk* social() const { return _social.get(); }
    RatePopup* ratePopup() const { return _rate.get(); }
    Haptics* haptics() const { return _haptics.get(); }
    // A new video player; null without an installed source.
    std::shared_ptr<VideoPlayer> CreateVideoPlayer() const;

    // One frame of `realDelta` seconds of real time, for every installed SDK.
    void Update(double realDelta);
    void OnInput() override;

private:
    void Put(std::unique_ptr<AdMediation> sdk) { _ads = std::move(sdk); }
    void Put(std::unique_ptr<AdjustSdk> sdk) { _adjust = std::move(sdk); }
    void Put(std::unique_ptr<TenjinSdk> sdk) { _tenjin = std::move(sdk); }
    void Put(std::unique_ptr<SocialSdk> sdk) { _social = std::move(sdk); }
    void Put(std::unique_ptr<RatePopup> sdk) { _rate = std::move(sdk); }
    void Put(std::unique_ptr<Haptics> sdk) { _haptics = std::move(sdk); }
    void Put(std::unique_ptr<VideoPlayers> sdk) { _videoPlayers = std::move(sdk); }

    // Declared first, destroyed last: the others may hold connections to its events.
    std::unique_ptr<AdMediation> _ads;
    std::unique_ptr<AdjustSdk> _adjust;
    std::unique_ptr<TenjinSdk> _tenjin;
    std::unique_ptr<SocialSdk> _social;
    std::unique_ptr<RatePopup> _rate;
    std::unique_ptr<Haptics> _haptics;
    std::unique_ptr<VideoPlayers> _videoPlayers;
};

}  // namespace sdk
