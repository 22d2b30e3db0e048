/*
 * Passes each input phase's unscaled frame time to the installed SDKs in a fixed order, ads first
 * and video last, skipping empty slots.
 */
#include "sdk/SdkHost.h"

#include "engine/core/Engine.h"

namespace sdk {

SdkHost::SdkHost() = default;
SdkHost::~SdkHost() = default;

std::shared_ptr<VideoPlayer> SdkHost::CreateVideoPlayer() const {
    // Without an installed source the result is an empty pointer, so callers must test it.
    return _videoPlayers ? _videoPlayers->CreateVideoPlayer() : nullptr;
}

void SdkHost::Update(double realDelta) {
    for (Sdk* sdk : std::initializer_list<Sdk*>{_ads.get(), _adjust.get(), _tenjin.get(), _social.get(),
                                                _rate.get(), _haptics.get(), _videoPlayers.get()})
        if (sdk) sdk->Update(realDelta);
}

void SdkHost::OnInput() {
    Update(engine().time().unscaledDeltaTime());
}

}  // namespace sdk
