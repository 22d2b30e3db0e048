/*
 * Keeps a map of voices by id that mirrors the calls it receives, plus a log of started clip names
 * that Shutdown leaves in place.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

void SilentAudioBackend::Shutdown() {
    _voices.clear();
    _initialized = false;
}

void SilentAudioBackend::Start(VoiceId voice, const AudioClipHandle& clip, const VoiceState& state,
                               double offset) {
    // Reusing an id replaces its whole entry, so the voice begins unpaused whatever the old one
    // was.
    _voices[voice] = Voice{clip, state, offset, false};
    _started.push_back(clip ? clip->name : std::string());
}

void SilentAudioBackend::Update(VoiceId voice, const VoiceState& state) {
    // An unknown id is ignored; indexing the map here would create a voice without a clip.
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.state = state;
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.paused = paused;
}

// The pointers refer to map entries, so each one dangles once its voice is stopped or the backend
// shuts down.
std::vector<const SilentAudioBackend::Voice*> SilentAudioBackend::Playing(const std::string& clipName) const {
    std::vector<const Voice*> out;
    for (const auto& [id, voice] : _voices)
        if (!voice.paused && voice.clip && voice.clip->name == clipName) out.push_back(&voice);
    return out;
}

}  // namespace engine
