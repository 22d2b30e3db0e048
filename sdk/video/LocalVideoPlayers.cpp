/*
 * Hands out video players that share one HTTP client, made on first use, and keeps only weak
 * references to them, so a player lasts as long as its holders keep it.
 */
#include "sdk/video/LocalVideoPlayers.h"

#include <algorithm>

namespace sdk {

std::shared_ptr<LocalVideoPlayer> LocalVideoPlayers::CreateLocalVideoPlayer(LocalVideoSettings settings) {
    if (!_http) {
        engine::HttpLimits limits;
        limits.maxBodyBytes = kMaxVideoBytes;
        _http = std::make_shared<engine::HttpClient>(limits);
        _http->SetPacing(_pacing);
    }
    auto player = std::make_shared<LocalVideoPlayer>(_http, settings);
    _players.push_back(player);
    return player;
}

void LocalVideoPlayers::Update(double realDelta) {
    if (_http) _http->Poll();
    // Expired entries go first, so the list does not grow with players nobody holds.
    std::erase_if(_players, [](const std::weak_ptr<LocalVideoPlayer>& p) { return p.expired(); });
    // A copy: a notice handler may make a new player.
    auto players = _players;
    for (auto& weak : players)
        if (auto player = weak.lock()) player->Update(realDelta);
}

}  // namespace sdk
