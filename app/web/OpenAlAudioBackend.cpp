/*
 * Plays voices by turning each clip's WAV file into an OpenAL buffer and each started voice into a
 * source on that buffer. Start fetches or decodes the buffer, drops the voice's earlier source,
 * then sets up and plays a new one; later calls find that source by voice id. Buffers stay cached
 * by path until Shutdown, while a source lives until Stop, a restart, Shutdown or the EndFrame
 * after its sound ran out. Init has to succeed first: without a context Start does nothing, so the
 * other calls find no source.
 */
#include "app/web/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/log/Log.h"

namespace velquin::web {
namespace {

constexpr float kHalfPi = 1.57079632679f;
// Within what a sound effect asks for; OpenAL takes pitches above 0.
constexpr float kMinPitch = 0.25f;
constexpr float kMaxPitch = 4.0f;

// Takes the highest byte first and shifts it up: 44 AC 00 00 becomes 0xAC44, 44100. The caller
// checks that four bytes are there; the cast to uint8_t keeps bytes from 0x80 up from turning
// negative.
uint32_t Le32(std::string_view b, size_t at) {
    uint32_t v = 0;
    for (size_t i = 4; i-- > 0;) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
    return v;
}

uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

// Relies on DecodeWav's checks: whatever is not mono counts as stereo, and whatever is not 8 bits
// as 16.
ALenum FormatOf(const PcmSound& sound) {
    if (sound.channels == 1) return sound.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
    return sound.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
}

}  // namespace

OpenAlAudioBackend::~OpenAlAudioBackend() {
    Shutdown();
}

std::optional<PcmSound> OpenAlAudioBackend::DecodeWav(std::string_view b) {
    if (b.size() < 12 || b.substr(0, 4) != "RIFF" || b.substr(8, 4) != "WAVE") return std::nullopt;
    PcmSound sound;
    bool haveFormat = false;
    size_t at = 12;
    // Chunks: 4-byte id, 4-byte little-endian size, payload padded to an even length.
    while (at + 8 <= b.size()) {
        const std::string_view id = b.substr(at, 4);
        const uint64_t size = Le32(b, at + 4);
        const size_t payload = at + 8;
        if (id == "fmt ") {
            // The last field read below, the bits per sample, ends at byte 16 of the payload.
            if (size < 16 || payload + 16 > b.size()) return std::nullopt;
            const uint16_t format = Le16(b, payload);
            sound.channels = Le16(b, payload + 2);
            sound.frequency = static_cast<int>(Le32(b, payload + 4));
            sound.bitsPerSample = Le16(b, payload + 14);
            const bool pcm = format == 1;
            const bool channels = sound.channels == 1 || sound.channels == 2;
            const bool bits = sound.bitsPerSample == 8 || sound.bitsPerSample == 16;
            if (!pcm || !channels || !bits || sound.frequency <= 0) return std::nullopt;
            haveFormat = true;
        } else if (id == "data") {
            // The frame size below comes from the format chunk, so sound data ahead of it cannot
            // be cut into frames.
            if (!haveFormat) return std::nullopt;
            // A truncated file plays what it holds, in whole frames.
            const size_t frameBytes = static_cast<size_t>(sound.channels * sound.bitsPerSample / 8);
            // With 501 bytes left of a claimed 1000, 16-bit stereo (4 bytes a frame) keeps 500.
            size_t bytes = static_cast<size_t>(std::min<uint64_t>(size, b.size() - payload));
            bytes -= bytes % frameBytes;
            sound.samples.assign(b.substr(payload, bytes));
            return sound;
        }
        // The size field leaves out the padding byte: a payload at 44 of size 5 puts the next
        // chunk at 50.
        const size_t next = payload + static_cast<size_t>(size) + (size & 1);
        if (next < payload) return std::nullopt;  // wrapped: a hostile size
        at = next;
    }
    return std::nullopt;
}

void OpenAlAudioBackend::PanPosition(float pan, float& x, float& z) {
    // A pan that is not finite is heard in the middle. Pan 0 gives (0, -1), straight ahead; 1
    // gives (1, 0); 0.5 gives about (0.71, -0.71).
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const float angle = p * kHalfPi;
    x = std::sin(angle);
    z = -std::cos(angle);
}

bool OpenAlAudioBackend::Init() {
    if (_context) return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        engine::Log::Warning("velquin: no audio device: the game plays silent");
        return false;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        engine::Log::Warning("velquin: no audio context: the game plays silent");
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    // Set only once everything worked, so a null _context tells the other methods there is no
    // audio, and a failed Init can be tried again.
    _device = device;
    _context = context;
    // Voices are panned by position, never faded by distance: the audio service folded that in.
    alDistanceModel(AL_NONE);
    return true;
}

void OpenAlAudioBackend::Shutdown() {
    if (!_context) return;
    // Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a
    // source; the context goes after both, and the device last.
    for (const auto& [voice, source] : _sources) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    _sources.clear();
    for (const auto& [file, buffer] : _buffers)
        if (buffer) alDeleteBuffers(1, &buffer);
    _buffers.clear();
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(_context));
    alcCloseDevice(static_cast<ALCdevice*>(_device));
    _context = nullptr;
    _device = nullptr;
}

// A file that cannot be opened reads as no bytes, fails to decode and is cached as 0 like a broken
// one.
unsigned OpenAlAudioBackend::BufferOf(const engine::AudioClipData& clip) {
    if (clip.file.empty()) return 0;
    const std::string key = clip.file.string();
    if (auto it = _buffers.find(key); it != _buffers.end()) return it->second;
    std::ifstream in(clip.file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::optional<PcmSound> sound = DecodeWav(bytes);
    ALuint buffer = 0;
    if (sound) {
        alGenBuffers(1, &buffer);
        // OpenAL copies the samples, so the decoded sound may go at the end of this call.
        alBufferData(buffer, FormatOf(*sound), sound->samples.data(),
                     static_cast<ALsizei>(sound->samples.size()), sound->frequency);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
    }
    if (!buffer) engine::Log::Error("velquin: the sound " + key + " cannot be decoded");
    return _buffers.emplace(key, buffer).first->second;
}

// 176400 bytes of 16-bit stereo at 44100 Hz are 44100 frames, so 1.0 second. A result of 0.0 means
// the length is unknown, and Start then uses its offset as given.
double OpenAlAudioBackend::LengthOf(unsigned buffer) {
    ALint bytes = 0, channels = 0, bits = 0, frequency = 0;
    alGetBufferi(buffer, AL_SIZE, &bytes);
    alGetBufferi(buffer, AL_CHANNELS, &channels);
    alGetBufferi(buffer, AL_BITS, &bits);
    alGetBufferi(buffer, AL_FREQUENCY, &frequency);
    const int frameBytes = channels * bits / 8;
    if (frameBytes <= 0 || frequency <= 0) return 0.0;
    return static_cast<double>(bytes / frameBytes) / frequency;
}

void OpenAlAudioBackend::Apply(unsigned source, const engine::VoiceState& state) {
    // Written as a comparison so that a NaN gain also falls to silence.
    const float gain = state.gain > 0.0f ? std::min(state.gain, 1.0f) : 0.0f;
    alSourcef(source, AL_GAIN, gain);
    const float pitch = std::isfinite(state.pitch) ? std::clamp(state.pitch, kMinPitch, kMaxPitch) : 1.0f;
    alSourcef(source, AL_PITCH, pitch);
    float x = 0.0f, z = -1.0f;
    // OpenAL positions mono sounds only; a stereo clip keeps its own left and right.
    PanPosition(state.pan, x, z);
    alSource3f(source, AL_POSITION, x, 0.0f, z);
    alSourcei(source, AL_LOOPING, state.loop ? AL_TRUE : AL_FALSE);
}

unsigned OpenAlAudioBackend::SourceOf(engine::VoiceId voice) const {
    auto it = _sources.find(voice);
    return it == _sources.end() ? 0 : it->second;
}

void OpenAlAudioBackend::Start(engine::VoiceId voice, const engine::AudioClipHandle& clip,
                               const engine::VoiceState& state, double offset) {
    if (!_context || !clip) return;
    const ALuint buffer = BufferOf(*clip);
    if (!buffer) return;
    // Comes after the buffer check, so a clip that cannot be decoded leaves the voice's present
    // sound playing. Without it, the map entry written below would lose the old source.
    Stop(voice);
    // An offset past the end of a sound that does not loop finds it over; a loop goes round.
    const double length = LengthOf(buffer);
    if (offset > 0.0 && length > 0.0) {
        if (!state.loop && offset >= length) return;
        // For a sound of 2 seconds, offset 5 starts a loop at second 1.
        offset = std::fmod(offset, length);
    }
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return;
    // Makes the position count from the listener, as PanPosition expects.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    Apply(source, state);
    if (offset > 0.0) alSourcef(source, AL_SEC_OFFSET, static_cast<float>(offset));
    alSourcePlay(source);
    _sources[voice] = source;
}

void OpenAlAudioBackend::Update(engine::VoiceId voice, const engine::VoiceState& state) {
    if (const ALuint source = SourceOf(voice)) Apply(source, state);
}

void OpenAlAudioBackend::SetPaused(engine::VoiceId voice, bool paused) {
    const ALuint source = SourceOf(voice);
    if (!source) return;
    if (paused) {
        alSourcePause(source);
        return;
    }
    ALint stateNow = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &stateNow);
    // Only a paused source is resumed: playing one that already runs would restart it from the
    // beginning, and one that ended would sound again.
    if (stateNow == AL_PAUSED) alSourcePlay(source);
}

// An unknown voice is ignored, which lets Start call this without asking first.
void OpenAlAudioBackend::Stop(engine::VoiceId voice) {
    auto it = _sources.find(voice);
    if (it == _sources.end()) return;
    alSourceStop(it->second);
    alDeleteSources(1, &it->second);
    _sources.erase(it);
}

void OpenAlAudioBackend::EndFrame() {
    for (auto it = _sources.begin(); it != _sources.end();) {
        ALint stateNow = 0;
        alGetSourcei(it->second, AL_SOURCE_STATE, &stateNow);
        // Paused sources stay, so they can be resumed.
        if (stateNow == AL_STOPPED) {
            alDeleteSources(1, &it->second);
            it = _sources.erase(it);
        } else {
            ++it;
        }
    }
}

bool OpenAlAudioBackend::IsPlaying(engine::VoiceId voice) const {
    const ALuint source = SourceOf(voice);
    // Stays 0 when the voice has no source, which matches no OpenAL source state.
    ALint stateNow = 0;
    if (source) alGetSourcei(source, AL_SOURCE_STATE, &stateNow);
    return stateNow == AL_PLAYING;
}

bool OpenAlAudioBackend::IsPaused(engine::VoiceId voice) const {
    const ALuint source = SourceOf(voice);
    ALint stateNow = 0;
    if (source) alGetSourcei(source, AL_SOURCE_STATE, &stateNow);
    return stateNow == AL_PAUSED;
}

}  // namespace velquin::web
