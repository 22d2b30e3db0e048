#pragma once
// The page's audio backend, over OpenAL (emscripten's OpenAL renders through Web Audio, and resumes
// its audio context at the page's first touch, click or key, as browsers require). Each voice is
// an OpenAL source at the gain, pitch and pan the audio service computed (groups, volumes, mute and
// distance fade folded in), looping when asked. The game's sounds are PCM WAV files, decoded here
// once per file into an OpenAL buffer.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace velquin::web {

// Interleaved PCM frames of a WAV file, 8 or 16 bits, one or two channels.
struct PcmSound {
    int channels = 0;
    int frequency = 0;
    int bitsPerSample = 0;
    std::string samples;
};

class OpenAlAudioBackend : public engine::AudioBackend {
public:
    ~OpenAlAudioBackend() override;

    bool Init() override;
    void Shutdown() override;
    void Start(engine::VoiceId voice, const engine::AudioClipHandle& clip, const engine::VoiceState& state,
               double offset) override;
    void Update(engine::VoiceId voice, const engine::VoiceState& state) override;
    void SetPaused(engine::VoiceId voice, bool paused) override;
    void Stop(engine::VoiceId voice) override;
    // Frees the sources of voices that ended by themselves.
    void EndFrame() override;

    bool IsPlaying(engine::VoiceId voice) const;
    bool IsPaused(engine::VoiceId voice) const;

    // The PCM data of a WAV file's bytes; empty when it is not PCM WAV of 8 or 16 bits, mono or stereo.
    static std::optional<PcmSound> DecodeWav(std::string_view bytes);
    // Where a mono source stands, relative to the listener, to be heard at `pan` (-1 left .. 1
    // right) at the same loudness: on a unit circle in front of the listener.
    static void PanPosition(float pan, float& x, float& z);

private:
    // The buffer of a clip's file, 0 when it cannot be decoded (remembered, so it is reported once).
    unsigned BufferOf(const engine::AudioClipData& clip);
    void Apply(unsigned source, const engine::VoiceState& state);
    // Seconds of a buffer's sound.
    static double LengthOf(unsigned buffer);
    unsigned SourceOf(engine::VoiceId voice) const;

    void* _device = nullptr;
    void* _context = nullptr;
    std::map<std::string, unsigned> _buffers;
    std::map<engine::VoiceId, unsigned> _sources;
};

}  // namespace velquin::web
