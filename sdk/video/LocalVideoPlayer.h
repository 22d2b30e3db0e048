#pragma once
// A video player without a decoder: preparing downloads the whole video over HTTP (so a missing or
// unreachable video fails as it would for real), then playback runs on real time over a set length
// and shows one placeholder picture tinted from the downloaded bytes.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/net/HttpClient.h"
#include "sdk/common/DelayedCalls.h"
#include "sdk/video/VideoPlayer.h"

namespace sdk {

struct LocalVideoSettings {
    double length = 5.0;  // seconds of playback a prepared video lasts
    double frameRate = 30.0;
    int frameWidth = 32;
    int frameHeight = 18;
};

class LocalVideoPlayer : public VideoPlayer {
public:
    LocalVideoPlayer(std::shared_ptr<engine::HttpClient> http, LocalVideoSettings settings = {});
    ~LocalVideoPlayer() override;
    LocalVideoPlayer(const LocalVideoPlayer&) = delete;
    LocalVideoPlayer& operator=(const LocalVideoPlayer&) = delete;

    // Advances playback by `realDelta` seconds and delivers notices. The HTTP client is polled by
    // its owner.
    void Update(double realDelta) override;

    void SetUrl(const std::string& url) override;
    const std::string& url() const override { return _url; }
    void SetLooping(bool looping) override { _looping = looping; }
    bool isLooping() const override { return _looping; }
    void Prepare() override;
    bool IsPrepared() const override { return _prepared; }
    void Play() override;
    void Pause() override { _playing = false; }
    void Stop() override;
    bool IsPlaying() const override { return _playing; }
    double time() const override { return _time; }
    double length() const override { return _prepared ? _settings.length : 0.0; }
    const VideoFrame& CurrentFrame() const override { return _frame; }

    bool IsPreparing() const { return !_request.IsNull(); }
    size_t downloadedBytes() const { return _downloadedBytes; }
    int downloads() const { return _downloads; }

private:
    void OnDownloaded(engine::HttpResult& result);
    void DropVideo();
    void MakePlaceholder(uint32_t tint);
    void ShowFrame();

    std::shared_ptr<engine::HttpClient> _http;
    LocalVideoSettings _settings;
    DelayedCalls _calls;
    std::string _url;
    engine::HttpRequestHandle _request;
    bool _prepared = false;
    bool _playing = false;
    bool _playWhenPrepared = false;
    bool _looping = false;
    double _time = 0.0;
    size_t _downloadedBytes = 0;
    int _downloads = 0;
    VideoFrame _frame;
};

}  // namespace sdk
