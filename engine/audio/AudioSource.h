#pragma once
// A component that plays clips: plain (heard the same everywhere) or positioned (spatialBlend 1,
// fading with its distance to the listener up to maxDistance), once or looping. Playback runs on real
// time, so it goes on while game time is frozen. Disabling the source or its object stops it.
#include <vector>

#include "engine/audio/AudioClipData.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    // A clone has the settings, not the voices.
    AudioSource(const AudioSource& other);

    const AudioClipHandle& clip() const { return _clip; }
    void SetClip(AudioClipHandle clip) { _clip = std::move(clip); }
    float volume() const { return _volume; }
    void SetVolume(float volume);
    float pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool mute() const { return _mute; }
    void SetMute(bool mute) { _mute = mute; }
    // Plays the clip when enabled.
    bool playOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }
    AudioGroup group() const { return _group; }
    void SetGroup(AudioGroup group) { _group = group; }

    // 0: plain; 1: fully positioned; between, a mix of the two.
    float spatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    float minDistance() const { return _minDistance; }
    void SetMinDistance(float distance);
    float maxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);
    AudioRolloffMode rolloffMode() const { return _rolloff; }
    void SetRolloffMode(AudioRolloffMode mode) { _rolloff = mode; }
    // Points (distance / maxDistance, gain) in increasing distance, joined by straight lines.
    const std::vector<Vector2>& customRolloffCurve() const { return _curve; }
    void SetCustomRolloffCurve(std::vector<Vector2> curve);

    // Starts the clip from its beginning (again, when it was playing or paused).
    void Play();
    // Plays a clip once on a voice of its own, over whatever else the source plays.
    void PlayOneShot(AudioClipHandle clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();
    // Something of this source is heard now (paused voices are not).
    bool isPlaying() const;
    // Seconds into the clip.
    double time() const;

    // The gain distance alone gives at `distance` from the listener.
    float DistanceGain(float distance) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    AudioSystem* FindSystem() const;

    AudioClipHandle _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
    bool _mute = false;
    bool _playOnAwake = true;
    AudioGroup _group = AudioGroup::Effects;
    float _spatialBlend = 0.0f;
    float _minDistance = 1.0f;
    float _maxDistance = 500.0f;
    AudioRolloffMode _rolloff = AudioRolloffMode::Logarithmic;
    std::vector<Vector2> _curve{{0.0f, 1.0f}, {1.0f, 0.0f}};
    VoiceId _voice = 0;  // the voice of the source's own clip; 0 when none
};

}  // namespace engine
