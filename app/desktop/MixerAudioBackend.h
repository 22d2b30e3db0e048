#pragma once
// The audio backend of the desktop front end, over SDL2_mixer: each voice plays on a mixer channel
// of its own, at the gain and pan the audio service computed (music and effect groups, volumes,
// mute, distance fade all folded in), looping when asked. Decoded sounds are kept per file. The
// mixer has no pitch control: a voice with a pitch plays a copy of its sound resampled to it (kept
// per file and pitch, in steps of a hundredth), so the pitch a voice starts with is heard and a later
// change of it is not.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

#include <SDL_mixer.h>

namespace velquin::desktop {

class MixerAudioBackend : public engine::AudioBackend {
public:
    ~MixerAudioBackend() override;

    bool Init() override;
    void Shutdown() override;
    void Start(engine::VoiceId voice, const engine::AudioClipHandle& clip, const engine::VoiceState& state,
               double offset) override;
    void Update(engine::VoiceId voice, const engine::VoiceState& state) override;
    void SetPaused(engine::VoiceId voice, bool paused) override;
    void Stop(engine::VoiceId voice) override;

    // The voice is heard now, or held by a pause (tests and tools).
    bool IsPlaying(engine::VoiceId voice) const;
    bool IsPaused(engine::VoiceId voice) const;

    // Interleaved 16-bit frames played `pitch` times faster (linear interpolation): higher and
    // shorter above 1, lower and longer below.
    static std::vector<int16_t> Resample(const int16_t* frames, size_t count, int channels, float pitch);

    // The mixer's 0..128 volume and 0..255 left and right levels for a gain and a pan.
    static int MixerVolume(float gain);
    static void PanLevels(float pan, int& left, int& right);

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    Mix_Chunk* ChunkOf(const engine::AudioClipData& clip);
    // The clip's sound at a pitch (the sound itself at pitch 1).
    Mix_Chunk* ChunkOf(const engine::AudioClipData& clip, float pitch);
    int FreeChannel();
    // The channel of a voice, or -1 when it has none (it ended and its channel went to another).
    int ChannelOf(engine::VoiceId voice) const;
    void Apply(int channel, const engine::VoiceState& state);

    bool _open = false;
    bool _subsystemStarted = false;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> _chunks;
    // Resampled copies, by file and pitch in hundredths.
    std::map<std::pair<std::string, int>, std::unique_ptr<Mix_Chunk, ChunkDeleter>> _pitched;
    // Part of a chunk, played from an offset; it shares the chunk's samples.
    std::map<engine::VoiceId, std::unique_ptr<Mix_Chunk>> _tails;
    std::map<engine::VoiceId, int> _voiceChannels;
    std::vector<engine::VoiceId> _channelVoices;  // per channel, the voice that owns it (0: none)
};

}  // namespace velquin::desktop
