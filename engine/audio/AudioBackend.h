#pragma once
// Where voices are heard. The audio service decides what plays, when it ends and how loud it is; a
// backend only renders: the silent one for headless runs and tests, a mixer of the desktop front end.
#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioTypes.h"

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // False when no device can be opened (the service then falls back to silence).
    virtual bool Init() = 0;
    virtual void Shutdown() = 0;
    // A new voice plays `clip` from `offset` seconds in.
    virtual void Start(VoiceId voice, const AudioClipHandle& clip, const VoiceState& state,
                       double offset) = 0;
    // The voice's state changed since it was last given.
    virtual void Update(VoiceId voice, const VoiceState& state) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // Once a frame, after every change of the frame.
    virtual void EndFrame() {}
};

}  // namespace engine
