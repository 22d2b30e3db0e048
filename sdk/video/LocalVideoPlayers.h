#pragma once
// Makes the local video players, downloads their videos on one HTTP client of its own, and advances
// the players still held by someone.
#include <memory>
#include <vector>

#include "engine/net/HttpClient.h"
#include "sdk/video/LocalVideoPlayer.h"
#include "sdk/video/VideoPlayer.h"

namespace sdk {

class LocalVideoPlayers : public VideoPlayers {
public:
    // Videos are larger than API answers; the players' downloads get their own cap.
    static constexpr size_t kMaxVideoBytes = 32u * 1024u * 1024u;

    std::shared_ptr<VideoPlayer> CreateVideoPlayer() override { return CreateLocalVideoPlayer(); }
    std::shared_ptr<LocalVideoPlayer> CreateLocalVideoPlayer(LocalVideoSettings settings = {});

    // How the downloads' answers reach the players; applies to the client made afterwards.
    void SetPacing(const engine::HttpPacing& pacing) { _pacing = pacing; }

    // Polls the downloads, then advances every player still held.
    void Update(double realDelta) override;

private:
    std::shared_ptr<engine::HttpClient> _http;  // made with the first player
    engine::HttpPacing _pacing;
    std::vector<std::weak_ptr<LocalVideoPlayer>> _players;
};

}  // namespace sdk
