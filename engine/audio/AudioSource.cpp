/*
 * Holds the settings of a sound source and turns play, pause and stop calls into voices of the
 * AudioSystem, which reads volume, pitch, loop and distance gain back from here as the voices
 * play. _voice remembers just the voice of the source's own clip, for restarting it and for
 * time(). One-shots keep no id here, so Stop and Pause reach them through their owner.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

// _voice is left at 0, so that Play or time() on the clone cannot reach the original's voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      _clip(other._clip),
      _volume(other._volume),
      _pitch(other._pitch),
      _loop(other._loop),
      _mute(other._mute),
      _playOnAwake(other._playOnAwake),
      _group(other._group),
      _spatialBlend(other._spatialBlend),
      _minDistance(other._minDistance),
      _maxDistance(other._maxDistance),
      _rolloff(other._rolloff),
      _curve(other._curve) {}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    // Zero is accepted and holds the voice's clock still, so a clip of known length does not run
    // out meanwhile.
    _pitch = std::max(0.0f, pitch);
}

void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = std::clamp(blend, 0.0f, 1.0f);
}

void AudioSource::SetMinDistance(float distance) {
    _minDistance = std::max(0.0f, distance);
}

void AudioSource::SetMaxDistance(float distance) {
    _maxDistance = std::max(0.0f, distance);
}

void AudioSource::SetCustomRolloffCurve(std::vector<Vector2> curve) {
    // DistanceGain walks the points from front to back and relies on x increasing.
    std::sort(curve.begin(), curve.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x; });
    _curve = std::move(curve);
}

AudioSystem* AudioSource::FindSystem() const {
    Engine* e = engine();
    return e ? e->FindSystem<AudioSystem>() : nullptr;
}

void AudioSource::Play() {
    if (!_clip) {
        Log::Warning("[Audio] Play on a source without a clip");
        return;
    }
    Engine* e = engine();
    if (!e || !isActiveAndEnabled()) return;
    AudioSystem& audio = e->GetSystem<AudioSystem>();
    // The id may belong to a voice that has already ended; StopVoice ignores ids it does not find.
    // One-shots of this source play on.
    if (_voice) audio.StopVoice(_voice);
    _voice = audio.StartVoice(*this, _clip, 1.0f, false);
}

void AudioSource::PlayOneShot(AudioClipHandle clip, float volumeScale) {
    if (!clip) {
        Log::Warning("[Audio] PlayOneShot without a clip");
        return;
    }
    Engine* e = engine();
    if (!e || !isActiveAndEnabled()) return;
    e->GetSystem<AudioSystem>().StartVoice(*this, std::move(clip), std::max(0.0f, volumeScale), true);
}

void AudioSource::Stop() {
    if (AudioSystem* audio = FindSystem()) audio->StopVoices(*this);
    _voice = 0;
}

void AudioSource::Pause() {
    if (AudioSystem* audio = FindSystem()) audio->PauseVoices(*this, true);
}

void AudioSource::UnPause() {
    if (AudioSystem* audio = FindSystem()) audio->PauseVoices(*this, false);
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = FindSystem();
    return audio && audio->IsAudible(*this);
}

double AudioSource::time() const {
    AudioSystem* audio = FindSystem();
    return audio && _voice ? audio->VoiceTime(_voice) : 0.0;
}

float AudioSource::DistanceGain(float distance) const {
    // A minimum above the maximum is lowered to it: 10 and 5 give 5.
    const float minD = std::min(_minDistance, _maxDistance);
    switch (_rolloff) {
        case AudioRolloffMode::Logarithmic:
            // Inverse distance, held at its value from the maximum distance on.
            if (distance <= minD || minD <= 0.0f) return distance <= minD ? 1.0f : 0.0f;
            // With distances 1 and 500, the gain is 0.25 at 4 and stays at 0.002 from 500 on.
            return minD / std::min(distance, _maxDistance);
        case AudioRolloffMode::Linear:
            if (distance <= minD) return 1.0f;
            if (_maxDistance <= minD) return 0.0f;
            // With distances 1 and 5, a listener at 2 gets (5 - 2) / (5 - 1) = 0.75.
            return std::clamp((_maxDistance - distance) / (_maxDistance - minD), 0.0f, 1.0f);
        case AudioRolloffMode::Custom: {
            if (_curve.empty()) return 1.0f;
            const float x = _maxDistance > 0.0f ? distance / _maxDistance : 1.0f;
            if (x <= _curve.front().x) return _curve.front().y;
            for (size_t i = 1; i < _curve.size(); ++i) {
                const Vector2& a = _curve[i - 1];
                const Vector2& b = _curve[i];
                // Stops at the first segment that ends at or beyond x. With the default curve and
                // a maximum of 500, distance 125 gives x = 0.25 and a gain of 0.75.
                if (x > b.x) continue;
                const float span = b.x - a.x;
                return span > 0.0f ? a.y + (b.y - a.y) * (x - a.x) / span : b.y;
            }
            return _curve.back().y;
        }
    }
    return 1.0f;
}

void AudioSource::OnEnable() {
    // The clip test keeps an empty source from drawing Play's warning each time it is enabled.
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace engine
