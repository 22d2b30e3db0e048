/*
 * Keeps the list of playing voices, runs their clocks on real time and tells a replaceable backend
 * what to render. Sources start, pause and stop voices; OnInput then advances the clocks and drops
 * voices that ended or lost their source. OnAfterLateUpdate works out each voice's state from its
 * source and the listener and sends on just what changed. From construction on there is a backend,
 * silent if need be, so the voice methods call it without a check.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

AudioSystem::AudioSystem() {
    SetBackend(nullptr);
}

AudioSystem::~AudioSystem() {
    if (_backend) _backend->Shutdown();
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // Voices do not move to the new backend, which never got a Start for them. Ids still held by
    // sources then match nothing and are ignored.
    for (const Voice& v : _voices)
        if (_backend) _backend->Stop(v.id);
    _voices.clear();
    if (_backend) _backend->Shutdown();
    if (backend && !backend->Init()) {
        Log::Warning("[Audio] the audio device cannot start, sound stays silent");
        backend.reset();
    }
    if (!backend) {
        auto silent = std::make_unique<SilentAudioBackend>();
        silent->Init();
        backend = std::move(silent);
    }
    _backend = std::move(backend);
    // Null whenever another kind of backend is in use; _backend remains the owner.
    _silent = dynamic_cast<SilentAudioBackend*>(_backend.get());
}

void AudioSystem::SetMasterVolume(float volume) {
    _master = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    _groups[static_cast<int>(group)] = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    // A voice paused through its source stays paused when the global pause ends.
    for (const Voice& v : _voices) _backend->SetPaused(v.id, _paused || v.paused);
}

AudioListener* AudioSystem::listener() const {
    for (auto it = _listeners.rbegin(); it != _listeners.rend(); ++it)
        if (AudioListener* l = it->get()) return l;
    return nullptr;
}

void AudioSystem::AddListener(AudioListener& listener) {
    // Removing first avoids duplicates and moves a listener that is added again to the end, where
    // listener() looks first.
    RemoveListener(listener);
    _listeners.emplace_back(&listener);
}

void AudioSystem::RemoveListener(const AudioListener& listener) {
    std::erase_if(_listeners, [&](const Ref<AudioListener>& l) { return !l || l.get() == &listener; });
}

// ---------------------------------------------------------------- voices

VoiceId AudioSystem::StartVoice(AudioSource& source, AudioClipHandle clip, float volumeScale, bool oneShot) {
    Voice v;
    v.id = _nextVoice++;
    v.owner = &source;
    v.clip = std::move(clip);
    v.volumeScale = volumeScale;
    v.oneShot = oneShot;
    // Must follow volumeScale and oneShot, which StateOf reads. The copy in sent is what
    // OnAfterLateUpdate compares with.
    v.sent = StateOf(v, source);
    _backend->Start(v.id, v.clip, v.sent, 0.0);
    // v.paused stays false, so lifting the global pause releases this voice.
    if (_paused) _backend->SetPaused(v.id, true);
    _voices.push_back(std::move(v));
    return _voices.back().id;
}

void AudioSystem::StopVoice(VoiceId voice) {
    if (!Find(voice)) return;
    _backend->Stop(voice);
    Remove(voice);
}

void AudioSystem::StopVoices(const AudioSource& source) {
    std::erase_if(_voices, [&](const Voice& v) {
        if (v.owner.get() != &source) return false;
        _backend->Stop(v.id);
        return true;
    });
}

void AudioSystem::PauseVoices(const AudioSource& source, bool paused) {
    for (Voice& v : _voices) {
        if (v.owner.get() != &source || v.paused == paused) continue;
        v.paused = paused;
        // Resuming a source during the global pause clears just its own flag; the backend keeps
        // the voice held until both are off.
        _backend->SetPaused(v.id, _paused || paused);
    }
}

bool AudioSystem::IsAudible(const AudioSource& source) const {
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.owner.get() == &source && !v.paused; });
}

double AudioSystem::VoiceTime(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0;
}

AudioSystem::Voice* AudioSystem::Find(VoiceId voice) {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    return it == _voices.end() ? nullptr : &*it;
}

const AudioSystem::Voice* AudioSystem::Find(VoiceId voice) const {
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == voice; });
    return it == _voices.end() ? nullptr : &*it;
}

void AudioSystem::Remove(VoiceId voice) {
    std::erase_if(_voices, [&](const Voice& v) { return v.id == voice; });
}

// ---------------------------------------------------------------- the frame

void AudioSystem::OnInput() {
    Advance(engine().time().unscaledDeltaTime());
}

void AudioSystem::Advance(double realDelta) {
    std::erase_if(_voices, [&](Voice& v) {
        AudioSource* source = v.owner.get();
        // Without its source a looping voice would have nothing left to end it.
        if (!source) {
            _backend->Stop(v.id);
            return true;
        }
        if (_paused || v.paused) return false;
        // Pitch scales the clock: at pitch 2, half a second of real time moves it by 1, so a 3
        // second clip ends after 1.5.
        v.time += realDelta * source->pitch();
        const double length = v.clip ? v.clip->length : 0.0;
        if (length <= 0.0) return false;
        const bool loops = !v.oneShot && source->loop();
        if (v.time < length) return false;
        if (loops) {
            // Keeps the overshoot, so the loop does not drift: length 2 and time 2.3 continue at
            // 0.3, and a long frame that reaches 4.5 continues at 0.5.
            v.time = std::fmod(v.time, length);
            return false;
        }
        _backend->Stop(v.id);
        return true;
    });
}

void AudioSystem::OnAfterLateUpdate() {
    for (Voice& v : _voices) {
        AudioSource* source = v.owner.get();
        // The next Advance stops and removes such a voice.
        if (!source) continue;
        const VoiceState state = StateOf(v, *source);
        if (state == v.sent) continue;
        v.sent = state;
        _backend->Update(v.id, state);
    }
    _backend->EndFrame();
}

VoiceState AudioSystem::StateOf(const Voice& voice, const AudioSource& source) const {
    VoiceState state;
    state.pitch = source.pitch();
    state.loop = !voice.oneShot && source.loop();
    state.group = source.group();
    float spatial = 1.0f;
    const float blend = source.spatialBlend();
    if (blend > 0.0f) {
        float distanceGain = 0.0f;  // no listener: nobody hears a positioned sound
        if (const AudioListener* ears = listener()) {
            const Vector3 offset = source.transform()->position() - ears->transform()->position();
            distanceGain = source.DistanceGain(offset.magnitude());
            const Vector3 direction = offset.normalized();
            // Projects the direction on the listener's right axis: a source straight to the right
            // pans by the full blend, one straight ahead by 0.
            state.pan = Vector3::Dot(direction, ears->transform()->right()) * blend;
        }
        // Blends from full gain towards the distance gain: a distance gain of 0.2 at blend 0.25
        // gives 1 - 0.8 * 0.25 = 0.8.
        spatial = 1.0f + (distanceGain - 1.0f) * blend;
    }
    // The factors multiply: volume 0.5, group 0.8 and master 0.5 give 0.2 for a plain sound at
    // scale 1. volumeScale has no upper limit, so the result can exceed 1.
    const float gain = source.volume() * voice.volumeScale * groupVolume(source.group()) * _master * spatial;
    // Muting just zeroes the gain; the clock runs on, so an unmuted voice is heard from where it
    // has got to.
    state.gain = source.mute() ? 0.0f : gain;
    return state;
}

}  // namespace engine
