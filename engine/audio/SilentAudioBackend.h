#pragma once
// A backend without a device: it keeps what would be playing, at which gain and pan, so headless runs
// cost nothing and tests can assert on what would be heard.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend : public AudioBackend {
public:
    struct Voice {
        AudioClipHandle clip;
        VoiceState state;
        double startOffset = 0.0;
        bool paused = false;
    };

    bool Init() override { return _initialized = true; }
    void Shutdown() override;
    void Start(VoiceId voice, const AudioClipHandle& clip, const VoiceState& state, double offset) override;
    void Update(VoiceId voice, const VoiceState& state) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Stop(VoiceId voice) override { _voices.erase(voice); }

    bool initialized() const { return _initialized; }
    const std::map<VoiceId, Voice>& voices() const { return _voices; }
    // Voices of the clip of that name that are heard now (not paused).
    std::vector<const Voice*> Playing(const std::string& clipName) const;
    bool IsPlaying(const std::string& clipName) const { return !Playing(clipName).empty(); }
    // Every voice ever started, in order, by clip name.
    const std::vector<std::string>& started() const { return _started; }

private:
    bool _initialized = false;
    std::map<VoiceId, Voice> _voices;
    std::vector<std::string> _started;
};

}  // namespace engine
