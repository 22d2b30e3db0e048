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
constexpr int kBufferFrames = 1024;
constexpr int kMixerChannels = 32;
constexpr float kHalfPi = 1.57079632679f;

}  // namespace

void MixerAudioBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }

MixerAudioBackend::~MixerAudioBackend() { Shutdown(); }

int MixerAudioBackend::MixerVolume(float gain) {
    if (!(gain > 0.0f)) return 0;
    return static_cast<int>(std::lround(std::min(gain, 1.0f) * MIX_MAX_VOLUME));
}

void MixerAudioBackend::PanLevels(float pan, int& left, int& right) {
    // Equal power, scaled so the centre plays both sides at full level, as an unpanned voice does.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const float angle = (p + 1.0f) * 0.5f * kHalfPi;
    const float scale = std::sqrt(2.0f);
    left = static_cast<int>(std::lround(std::min(1.0f, std::cos(angle) * scale) * 255.0f));
    right = static_cast<int>(std::lround(std::min(1.0f, std::sin(angle) * scale) * 255.0f));
}

bool MixerAudioBackend::Init() {
    if (_open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::Warning(std::string("velquin: no audio device (") + SDL_GetError() + "): the game plays silent");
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
    _channelVoices.assign(static_cast<size_t>(Mix_AllocateChannels(kMixerChannels)), 0);
    _open = true;
    return true;
}

void MixerAudioBackend::Shutdown() {
    if (_open) {
        Mix_HaltChannel(-1);
        _tails.clear();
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

int MixerAudioBackend::FreeChannel() {
    for (size_t c = 0; c < _channelVoices.size(); ++c)
        if (!Mix_Playing(static_cast<int>(c)) && !Mix_Paused(static_cast<int>(c))) return static_cast<int>(c);
    // All busy: twice as many channels.
    const size_t before = _channelVoices.size();
    _channelVoices.resize(static_cast<size_t>(Mix_AllocateChannels(static_cast<int>(before * 2))), 0);
    return _channelVoices.size() > before ? static_cast<int>(before) : -1;
}

int MixerAudioBackend::ChannelOf(engine::VoiceId voice) const {
    auto it = _voiceChannels.find(voice);
    if (it == _voiceChannels.end()) return -1;
    const auto c = static_cast<size_t>(it->second);
    return c < _channelVoices.size() && _channelVoices[c] == voice ? it->second : -1;
}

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
    Mix_Chunk* chunk = ChunkOf(*clip);
    if (!chunk) return;
    const int channel = FreeChannel();
    if (channel < 0) return;
    // The channel's former voice ended by itself; it has no channel any more.
    if (engine::VoiceId old = _channelVoices[static_cast<size_t>(channel)]) {
        _voiceChannels.erase(old);
        _tails.erase(old);
    }
    Mix_Chunk* play = chunk;
    if (offset > 0.0 && !state.loop) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        const auto frameBytes = static_cast<Uint32>(channels * (SDL_AUDIO_BITSIZE(format) / 8));
        const auto skip = static_cast<Uint32>(offset * frequency) * frameBytes;
        if (skip >= chunk->alen) return;  // already over
        auto tail = std::make_unique<Mix_Chunk>();
        tail->allocated = 0;
        tail->abuf = chunk->abuf + skip;
        tail->alen = chunk->alen - skip;
        tail->volume = chunk->volume;
        play = tail.get();
        _tails[voice] = std::move(tail);
    }
    Apply(channel, state);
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
