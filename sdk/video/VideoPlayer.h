#pragma once
// What the game asks of a video player: a video by address, prepared before it plays, its current
// frame to copy onto a surface, and notices when it is prepared, reaches its end, or fails. Notices
// arrive on the main thread from the player's per-frame update.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "sdk/common/Sdk.h"
#include "sdk/video/VideoFrame.h"

namespace sdk {

class VideoPlayer : public Sdk {
public:
    engine::Event<> onPrepared;
    // The end of the video was reached (every loop, when looping).
    engine::Event<> onFinished;
    engine::Event<const std::string&> onError;

    // A new address drops the prepared video.
    virtual void SetUrl(const std::string& url) = 0;
    virtual const std::string& url() const = 0;
    virtual void SetLooping(bool looping) = 0;
    virtual bool isLooping() const = 0;

    virtual void Prepare() = 0;
    virtual bool IsPrepared() const = 0;
    // Prepares first when needed, then plays.
    virtual void Play() = 0;
    virtual void Pause() = 0;
    // Stops and rewinds; the video stays prepared.
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Seconds into the video, and its length (0 until prepared).
    virtual double time() const = 0;
    virtual double length() const = 0;
    virtual const VideoFrame& CurrentFrame() const = 0;
};

// Where video players come from: each new player is advanced with its source while someone holds it.
class VideoPlayers : public Sdk {
public:
    virtual std::shared_ptr<VideoPlayer> CreateVideoPlayer() = 0;
};

}  // namespace sdk
