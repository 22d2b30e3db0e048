#pragma once
// The audio service: the voices of every source, their clocks on real time, their gain from volume,
// mute, group, master volume and distance to the listener, handed to a backend (silent by default).
// Each frame: voices advance and end in the input phase; their state goes to the backend after the
// after-update steps, once every object has moved.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioListener;
class AudioSource;
class SilentAudioBackend;

class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // Replaces the backend (falls back to silence when it cannot start). Playing voices stop.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *_backend; }
    // The silent backend in use, or null when another renders.
    SilentAudioBackend* silentBackend() { return _silent; }

    float masterVolume() const { return _master; }
    void SetMasterVolume(float volume);
    float groupVolume(AudioGroup group) const { return _groups[static_cast<int>(group)]; }
    void SetGroupVolume(AudioGroup group, float volume);
    // Holds every voice where it is (the application was paused).
    bool paused() const { return _paused; }
    void SetPaused(bool paused);

    AudioListener* listener() const;
    size_t VoiceCount() const { return _voices.size(); }

    // --- used by sources and listeners
    VoiceId StartVoice(AudioSource& source, AudioClipHandle clip, float volumeScale, bool oneShot);
    void StopVoice(VoiceId voice);
    void StopVoices(const AudioSource& source);
    void PauseVoices(const AudioSource& source, bool paused);
    bool IsAudible(const AudioSource& source) const;
    bool IsAlive(VoiceId voice) const { return Find(voice) != nullptr; }
    double VoiceTime(VoiceId voice) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(const AudioListener& listener);

    int order() const override { return SystemOrder::kAudio; }
    void OnInput() override;
    void OnAfterLateUpdate() override;

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> owner;
        AudioClipHandle clip;
        float volumeScale = 1.0f;
        bool oneShot = false;
        bool paused = false;
        double time = 0.0;
        VoiceState sent;
    };

    void Advance(double realDelta);
    VoiceState StateOf(const Voice& voice, const AudioSource& source) const;
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Remove(VoiceId voice);

    std::unique_ptr<AudioBackend> _backend;
    SilentAudioBackend* _silent = nullptr;
    std::vector<Voice> _voices;
    std::vector<Ref<AudioListener>> _listeners;
    VoiceId _nextVoice = 1;
    float _master = 1.0f;
    float _groups[2] = {1.0f, 1.0f};
    bool _paused = false;
};

}  // namespace engine
