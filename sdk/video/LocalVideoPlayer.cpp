/*
 * Turns a downloaded file into simulated playback. Prepare starts the download, OnDownloaded
 * builds the placeholder from a hash of the bytes, and Update moves _time while _playing is set.
 * Play on an unprepared video sets _playWhenPrepared, which the prepared notice later turns into
 * playback. Notices are posted to _calls and raised from Update, so handlers do not run inside the
 * call that caused them.
 */
#include "sdk/video/LocalVideoPlayer.h"

#include <cmath>
#include <utility>

#include "engine/log/Log.h"

namespace sdk {

namespace {
// FNV-1a: the placeholder's tint follows the bytes, so two videos look different.
uint32_t HashBytes(const std::string& bytes) {
    uint32_t h = 2166136261u;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
}  // namespace

LocalVideoPlayer::LocalVideoPlayer(std::shared_ptr<engine::HttpClient> http, LocalVideoSettings settings)
    : _http(std::move(http)), _settings(settings) {}

LocalVideoPlayer::~LocalVideoPlayer() {
    // The download's callback holds this player; it must never run after it is gone.
    if (_http && !_request.IsNull()) _http->Cancel(_request);
}

void LocalVideoPlayer::SetUrl(const std::string& url) {
    if (url == _url) return;
    DropVideo();
    _url = url;
}

void LocalVideoPlayer::DropVideo() {
    // Without the cancel, the old address's bytes could still arrive and prepare the player under
    // the new address.
    if (_http && !_request.IsNull()) _http->Cancel(_request);
    _request = {};
    _prepared = false;
    _playing = false;
    _playWhenPrepared = false;
    _time = 0.0;
    _frame = VideoFrame{};
}

void LocalVideoPlayer::Prepare() {
    if (_prepared || !_request.IsNull()) return;
    if (_url.empty() || !_http) {
        _calls.Post(0.0, [this] { onError.Raise("no video address"); });
        return;
    }
    ++_downloads;
    _request = _http->Get(
        _url, {}, [this](engine::HttpRequestHandle, engine::HttpResult& result) { OnDownloaded(result); });
}

void LocalVideoPlayer::OnDownloaded(engine::HttpResult& result) {
    // A non-null handle means a download is under way, so it is cleared first; otherwise Prepare
    // would refuse to try again after a failure.
    _request = {};
    if (!result.success || result.body.empty()) {
        _playWhenPrepared = false;
        std::string error = result.success ? "empty video" : result.error;
        engine::Log::Warning("[LocalVideo] cannot prepare " + _url + ": " + error);
        _calls.Post(0.0, [this, error] { onError.Raise(error); });
        return;
    }
    _downloadedBytes = result.body.size();
    MakePlaceholder(HashBytes(result.body));
    _prepared = true;
    _calls.Post(0.0, [this] {
        onPrepared.Raise();
        // Checked after the handlers have run, because one of them may have called Stop or SetUrl,
        // which withdraw the pending play.
        if (_playWhenPrepared && _prepared) {
            _playWhenPrepared = false;
            Play();
        }
    });
}

void LocalVideoPlayer::Play() {
    if (!_prepared) {
        _playWhenPrepared = true;
        Prepare();
        return;
    }
    if (_playing) return;
    _playing = true;
    ShowFrame();
}

void LocalVideoPlayer::Stop() {
    _playing = false;
    _playWhenPrepared = false;
    _time = 0.0;
}

void LocalVideoPlayer::Update(double realDelta) {
    if (_playing) {
        _time += realDelta;
        if (_time >= _settings.length) {
            if (_looping) {
                // The overshoot carries into the next loop: with a length of 5.0, a time of 5.25
                // becomes 0.25. A length of zero or less skips fmod, which has no valid result for
                // a zero divisor.
                _time = _settings.length > 0.0 ? std::fmod(_time, _settings.length) : 0.0;
            } else {
                _playing = false;
                _time = _settings.length;
            }
            _calls.Post(0.0, [this] { onFinished.Raise(); });
        }
        ShowFrame();
    }
    // Runs last, so an end reached in this update is announced in this same update.
    _calls.Advance(realDelta);
}

void LocalVideoPlayer::MakePlaceholder(uint32_t tint) {
    const int w = std::max(1, _settings.frameWidth);
    const int h = std::max(1, _settings.frameHeight);
    _frame.width = w;
    _frame.height = h;
    _frame.index = -1;
    // Filling with 255 also sets alpha; the loop below writes only the three colour bytes, so the
    // picture stays opaque.
    _frame.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
    const uint8_t r = static_cast<uint8_t>(tint), g = static_cast<uint8_t>(tint >> 8),
                  b = static_cast<uint8_t>(tint >> 16);
    // A vertical fade of the tint, so the surface plainly shows a picture and not a blank.
    for (int y = 0; y < h; ++y) {
        // Brightness runs from 128 on the top row to 255 on the bottom one; with 18 rows, row 8
        // gets 128 + 1016 / 17 = 187. The max avoids dividing by zero for a single row.
        const int shade = 128 + 127 * y / std::max(1, h - 1);
        for (int x = 0; x < w; ++x) {
            uint8_t* p =
                &_frame.rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            p[0] = static_cast<uint8_t>(r * shade / 255);
            p[1] = static_cast<uint8_t>(g * shade / 255);
            p[2] = static_cast<uint8_t>(b * shade / 255);
        }
    }
}

void LocalVideoPlayer::ShowFrame() {
    _frame.index = static_cast<int64_t>(std::floor(_time * _settings.frameRate));
}

}  // namespace sdk
