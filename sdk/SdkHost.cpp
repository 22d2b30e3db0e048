#include "sdk/SdkHost.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace sdk {

SdkHost::SdkHost() {
    _tenjin.AttachAdMediation(&_ads);
}

SdkHost::~SdkHost() = default;

std::shared_ptr<LocalVideoPlayer> SdkHost::CreateLocalVideoPlayer(LocalVideoSettings settings) {
    if (!_http) {
        engine::HttpLimits limits;
        limits.maxBodyBytes = kMaxVideoBytes;
        _http = std::make_shared<engine::HttpClient>(limits);
    }
    auto player = std::make_shared<LocalVideoPlayer>(_http, settings);
    _videoPlayers.push_back(player);
    return player;
}

void SdkHost::Update(double realDelta) {
    _ads.Update(realDelta);
    _tenjin.Update(realDelta);
    _social.Update(realDelta);
    _rate.Update(realDelta);
    if (_http) _http->Poll();
    std::erase_if(_videoPlayers, [](const std::weak_ptr<LocalVideoPlayer>& p) { return p.expired(); });
    // A copy: a notice handler may make a new player.
    auto players = _videoPlayers;
    for (auto& weak : players)
        if (auto player = weak.lock()) player->Update(realDelta);
}

void SdkHost::OnInput() {
    Update(engine().time().unscaledDeltaTime());
}

}  // namespace sdk
