/*
 * Plays each voice on a mixer channel and keeps two tables that must agree: from voice to channel,
 * and from channel to owning voice. Start finds or makes the sound's chunk at the wanted pitch,
 * takes an idle channel, sets gain and pan and then plays. The later calls reach the channel
 * through ChannelOf, which checks both tables. Nothing is told when a voice ends by itself: its
 * entries stay until Stop or until Start reuses the channel. Chunks live until Shutdown, because
 * channels and tails read their samples directly.
 */
#include "app/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"

namespace velquin::desktop {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// 1024 frames at 44100 Hz are about 23 ms of sound for each buffer.
constexpr int kBufferFrames = 1024;
constexpr int kMixerChannels = 32;
constexpr float kHalfPi = 1.57079632679f;
// Pitches are resampled in hundredths, within what a sound effect asks for.
constexpr float kPitchSteps = 100.0f;
// The range also bounds the size of a resampled copy: at 0.25 it has about four times the frames
// of the sound.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

MixerAudioBackend::~MixerAudioBackend() {
    Shutdown();
}

// The negated test sends NaN to 0 along with zero and negative gains. A gain of 0.5 gives 64, and
// gains above 1 stay at 128.
int MixerAudioBackend::MixerVolume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudioBackend::PanLevels(float pan, int& left, int& right) {
    // Equal power, scaled so the centre plays both sides at full level, as an unpanned voice does.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // Maps pan -1..1 to an angle of 0..pi/2. At pan 0 both sides are cos(pi/4) * sqrt(2) = 1, so
    // 255 and 255. At pan 0.5 the left is 0.541, so 138, while the right would be 1.307 and is cut
    // to 255.
    const float angle = (p + 1.0f) * 0.5f * kHalfPi;
    const float scale = std::sqrt(2.0f);
    left = static_cast<int>(std::lround(std::min(1.0f, std::cos(angle) * scale) * 255.0f));
    right = static_cast<int>(std::lround(std::min(1.0f, std::sin(angle) * scale) * 255.0f));
}

std::vector<int16_t> MixerAudioBackend::Resample(const int16_t* frames, size_t count, int channels,
                                                 float pitch) {
    std::vector<int16_t> out;
    if (!frames || count == 0 || channels <= 0 || !(pitch > 0.0f) || !std::isfinite(pitch)) return out;
    // The last position that can be read is count - 1, hence the + 1 for the frame at position 0.
    // Five frames at pitch 2 give floor(4 / 2) + 1 = 3 frames, read at 0, 2 and 4; at pitch 0.5
    // they give 9.
    const auto outCount = static_cast<size_t>(std::floor(static_cast<double>(count - 1) / pitch)) + 1;
    const auto c = static_cast<size_t>(channels);
    out.resize(outCount * c);
    for (size_t i = 0; i < outCount; ++i) {
        const double at = static_cast<double>(i) * pitch;
        const auto a = std::min(static_cast<size_t>(at), count - 1);
        // At the last frame both neighbours are that same frame, so nothing is read past the end.
        const size_t b = std::min(a + 1, count - 1);
        const double t = at - static_cast<double>(a);
        for (size_t k = 0; k < c; ++k) {
            const double v = frames[a * c + k] * (1.0 - t) + frames[b * c + k] * t;
            out[i * c + k] = static_cast<int16_t>(std::lround(v));
        }
    }
    return out;
}

// Can be called again once open. A failure undoes what was started, and Start then does nothing
// because _open stays false.
bool MixerAudioBackend::Init() {
    if (_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("velquin: no audio device (") + SDL_GetError() +
                             "): the game plays silent");
        return false;
    }
    _subsystemStarted = true;
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, kChannels, kBufferFrames) != 0) {
        engine::Log::Warning(std::string("velquin: the mixer does not open (") + Mix_GetError() +
                             "): the game plays silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // Sized by the number of channels the mixer reports, so each index in the table is a real
    // channel.
    _channelVoices.assign(static_cast<size_t>(Mix_AllocateChannels(kMixerChannels)), 0);
    _open = true;
    return true;
}

// The order matters: channels are halted before the memory they play from goes, and tails go
// before the chunks they point into. Chunks are freed while the mixer is still open. A second call
// finds both flags false and does nothing.
void MixerAudioBackend::Shutdown() {
    if (_open) {
        Mix_HaltChannel(-1);
        _tails.clear();
        _pitched.clear();
        _chunks.clear();
        _voiceChannels.clear();
        _channelVoices.clear();
        Mix_CloseAudio();
        Mix_Quit();
        _open = false;
    }
    if (_subsystemStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _subsystemStarted = false;
}

Mix_Chunk* MixerAudioBackend::ChunkOf(const engine::AudioClipData& clip) {
    if (clip.file.empty()) return nullptr;
    const std::string key = clip.file.string();
    if (auto it = _chunks.find(key); it != _chunks.end()) return it->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(key.c_str());
    // Remembered even when null, so a broken file is reported once.
    if (!chunk) engine::Log::Error("velquin: the sound " + key + " cannot be decoded: " + Mix_GetError());
    return _chunks.emplace(key, chunk).first->second.get();
}

Mix_Chunk* MixerAudioBackend::ChunkOf(const engine::AudioClipData& clip, float pitch) {
    Mix_Chunk* chunk = ChunkOf(clip);
    // A pitch that is not finite counts as 1. Start clamps the same way when it turns an offset
    // into a position.
    const float clamped = std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f;
    // Rounding keeps the number of copies small: 1.234 becomes 123 and plays at 1.23, while 1.004
    // becomes 100 and uses the sound itself.
    const int steps = static_cast<int>(std::lround(clamped * kPitchSteps));
    if (!chunk || steps == static_cast<int>(kPitchSteps)) return chunk;
    const auto key = std::make_pair(clip.file.string(), steps);
    if (auto it = _pitched.find(key); it != _pitched.end()) return it->second.get();
    // Mix_LoadWAV converts every sound to the device's format: 16-bit frames of kChannels.
    const size_t frames = chunk->alen / (sizeof(int16_t) * kChannels);
    const std::vector<int16_t> samples = Resample(reinterpret_cast<const int16_t*>(chunk->abuf), frames,
                                                  kChannels, static_cast<float>(steps) / kPitchSteps);
    const size_t bytes = samples.size() * sizeof(int16_t);
    // Allocated with SDL's allocator because Mix_FreeChunk releases the samples with SDL_free.
    auto* copy = static_cast<Uint8*>(SDL_malloc(bytes));
    // Mix_QuickLoad_RAW keeps the pointer rather than copying, so the samples can be filled in
    // afterwards.
    Mix_Chunk* pitched = copy ? Mix_QuickLoad_RAW(copy, static_cast<Uint32>(bytes)) : nullptr;
    if (pitched) {
        std::copy_n(reinterpret_cast<const Uint8*>(samples.data()), bytes, copy);
        // The mixer frees the samples with the chunk.
        pitched->allocated = 1;
        pitched->volume = chunk->volume;
    } else {
        SDL_free(copy);
    }
    // A null result is stored too, so a copy that failed is not attempted again.
    return _pitched.emplace(key, pitched).first->second.get();
}

// Asks the mixer which channel is idle instead of looking for a 0 in the table, since a voice that
// ended by itself leaves its id there. The caller has to clear that old voice.
int MixerAudioBackend::FreeChannel() {
    for (size_t c = 0; c < _channelVoices.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c)) && !Mix_Paused(static_cast<int>(c))) return static_cast<int>(c);
    // All busy: twice as many channels.
    const size_t before = _channelVoices.size();
    // With 32 busy channels this asks for 64, and the first new one is 32. If the mixer gives no
    // more, the result is -1 and the new voice is not played.
    _channelVoices.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(before * 2))), 0);
    return _channelVoices.size() > before ? static_cast<int>(before) : -1;
}

int MixerAudioBackend::ChannelOf(engine::VoiceId voice) const {
    auto it = _voiceChannels.find(voice);
    if (it == _voiceChannels.end()) return -1;
    const auto c = static_cast<size_t>(it->second);
    // The channel must still name this voice, or a stale entry would let an old voice change the
    // sound of a new one. A voice that ended still gets its channel here until another takes it.
    return c < _channelVoices.size() && _channelVoices[c] == voice ? it->second : -1;
}

// Mix_Playing does not look at pausing, so this is true for a paused voice as well.
bool MixerAudioBackend::IsPlaying(engine::VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel);
}

bool MixerAudioBackend::IsPaused(engine::VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Paused(channel);
}

void MixerAudioBackend::Apply(int channel, const engine::VoiceState& state) {
    Mix_Volume(channel, MixerVolume(state.gain));
    int left = 255, right = 255;
    PanLevels(state.pan, left, right);
    Mix_SetPanning(channel, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

void MixerAudioBackend::Start(engine::VoiceId voice, const engine::AudioClipHandle& clip,
                              const engine::VoiceState& state, double offset) {
    if (!_open || !clip) return;
    Mix_Chunk* chunk = ChunkOf(*clip, state.pitch);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel < 0) return;
    // The channel's former voice ended by itself; it has no channel any more.
    if (engine::VoiceId old = _channelVoices[static_cast<size_t>(channel)]) {
        _voiceChannels.erase(old);
        _tails.erase(old);
    }
    Mix_Chunk* play = chunk;
    // A looping voice ignores the offset and starts from the beginning.
    if (offset > 0.0 && !state.loop) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        const auto frameBytes = static_cast<Uint32>(channels * (SDL_AUDIO_BITSIZE(format) / 8));
        // The offset is in the sound's own time; a pitched copy runs faster or slower.
        const float pitch = std::isfinite(state.pitch) ? std::clamp(state.pitch, kMinPitch, kMaxPitch) : 1.0f;
        // Cut to whole frames before multiplying by the frame size, since a cut inside a frame
        // would swap or garble the channels. An offset of 1 s at pitch 2 is 0.5 s into the copy:
        // 22050 frames, or 88200 bytes for 16-bit stereo at 44100 Hz.
        const auto skip = static_cast<Uint32>(offset / pitch * frequency) * frameBytes;
        if (skip >= chunk->alen) return;  // already over
        auto tail = std::make_unique<Mix_Chunk>();
        // Marks the samples as not the tail's own; deleting the tail frees just the Mix_Chunk
        // structure.
        tail->allocated = 0;
        tail->abuf = chunk->abuf + skip;
        tail->alen = chunk->alen - skip;
        tail->volume = chunk->volume;
        play = tail.get();
        // Kept by voice because the mixer reads the structure for as long as the channel plays it.
        _tails[voice] = std::move(tail);
    }
    // Set before playing, so the first samples already have the right level and pan.
    Apply(channel, state);
    // -1 loops without end and 0 plays once. The tables are filled in after this succeeds, so a
    // voice that failed to play owns no channel.
    if (Mix_PlayChannel(channel, play, state.loop ? -1 : 0) < 0) {
        _tails.erase(voice);
        return;
    }
    _channelVoices[static_cast<size_t>(channel)] = voice;
    _voiceChannels[voice] = channel;
}

void MixerAudioBackend::Update(engine::VoiceId voice, const engine::VoiceState& state) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Apply(channel, state);
}

void MixerAudioBackend::SetPaused(engine::VoiceId voice, bool paused) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (paused)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

// Halts the channel before dropping the tail it may be reading. The two erases run even without a
// channel, and an unknown voice is harmless.
void MixerAudioBackend::Stop(engine::VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        _channelVoices[static_cast<size_t>(channel)] = 0;
    }
    _voiceChannels.erase(voice);
    _tails.erase(voice);
}

}  // namespace velquin::desktop
