/*
 * Effects and music are looked up by name in the clip tables of a SoundResourcesManager that Awake
 * creates, and played through audio sources made on demand. Each effect key owns one source and
 * one deadline in _effects, while music shares a single source that is made by the first permitted
 * PlayMusic. The PlayEffect overloads fill a SoundEffectSetup and end in the one that takes it,
 * which checks the switches, the clip and the deadline before it touches a source. Pausing,
 * resuming and stopping act on sources that already exist and never create one.
 */
#include "services/Sound/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/resources/Registration.h"
#include "services/Data/VQDataManager.h"
#include "services/Hub/VQConfig.h"
#include "services/Hub/VQManager.h"
#include "services/Sound/SoundResourcesManager.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(SoundManager)

namespace {
constexpr const char* kEffectNotFound = "[SOUNDMANAGER] EFFECT NOT FOUND ";
constexpr const char* kNotLooping = "[SOUNDMANAGER] EFFECT NOT FOUND OR NOT LOOPING ";
constexpr const char* kMusicNotFound = "[SOUNDMANAGER] MUSIC NOT FOUND ";

// A missing name gives null, which the play methods log as not found, so lookups never add entries
// to the tables.
engine::AudioClipHandle FindClip(const std::map<std::string, engine::AudioClipHandle>& clips,
                                 const std::string& name) {
    const auto it = clips.find(name);
    return it == clips.end() ? nullptr : it->second;
}
}  // namespace

void SoundManager::Awake() {
    BaseManager::Awake();
    // The loader gets an object of its own. Until _rc is set, both clip getters return null and
    // every name counts as not found.
    engine::GameObject* loader = engine()->CreateGameObject("SoundResourcesManager", gameObject());
    _rc = loader->AddComponent<SoundResourcesManager>();
}

float SoundManager::GameTime() const {
    return static_cast<float>(engine()->time().time());
}

// Needs both the configuration flag and the player's switch; a missing configuration or data
// manager counts as off.
bool SoundManager::CanEffect() const {
    VQConfig* config = Config();
    VQDataManager* data = Manager<VQDataManager>();
    return config && config->SoundEffect && data && data->GetSoundEffect();
}

bool SoundManager::CanMusic() const {
    VQConfig* config = Config();
    VQDataManager* data = Manager<VQDataManager>();
    return config && config->SoundMusic && data && data->GetSoundMusic();
}

// ---------------------------------------------------------------- effects

void SoundManager::PlayEffect(const std::string& song, float volume, const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.key = key;
    setup.delta = delta;
    PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, const std::string& key,
                              float delta) {
    // The explicit false selects the overload with the loop flag; the key then lands in its own
    // parameter.
    PlayEffect(song, volume, pitch, false, key, delta);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch, bool loop,
                              const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.loop = loop;
    setup.key = key;
    setup.delta = delta;
    PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, float volume, float pitch,
                              engine::Transform* spacialParent, float spacialMaxDistance, bool loop,
                              const std::string& key, float delta) {
    SoundEffectSetup setup;
    setup.volume = volume;
    setup.pitch = pitch;
    setup.spacialParent = spacialParent;
    setup.spacialMaxDistance = spacialMaxDistance;
    setup.loop = loop;
    setup.key = key;
    setup.delta = delta;
    PlayEffect(song, setup);
}

void SoundManager::PlayEffect(const std::string& song, const SoundEffectSetup& setup) {
    if (!CanEffect()) return;
    engine::AudioClipHandle clip = GetEffectAudioClip(song);
    if (!clip) {
        engine::Log::Error(kEffectNotFound + song);
        return;
    }
    // The request's key is joined on without a separator: "Hit" with key "2" is stored as "Hit2",
    // and that is the name to pass to PauseEffect or StopEffect.
    const std::string key = song + setup.key;
    const float now = GameTime();
    // Tested before Element, so a refused request neither creates a source nor changes the one now
    // playing. With a delta of 0.03, an effect started at 10.00 is refused until 10.03 and may
    // start from that moment on.
    if (const auto it = _effects.find(key); it != _effects.end() && now < it->second.time) return;

    SoundElement& element = Element(key, song);
    element.time = now + setup.delta;
    engine::AudioSource* source = element.audioSource.get();
    source->SetVolume(setup.volume);
    source->SetPitch(setup.pitch);
    if (engine::Transform* parent = setup.spacialParent.get()) {
        // The source becomes a child of the target and sits at its origin, so it moves with it. It
        // can also be destroyed with it, which is why the table holds a Ref and Element tests it
        // before use.
        source->gameObject()->SetParent(parent->gameObject(), false);
        source->transform()->SetLocalPosition(engine::Vector3::zero());
        source->SetMaxDistance(setup.spacialMaxDistance);
        source->SetSpatialBlend(1.0f);
        source->SetRolloffMode(engine::AudioRolloffMode::Custom);
    }
    // A one-shot sets neither clip nor loop flag on the source. The flag set further down is what
    // LoopingSource looks for, so pausing and resuming are meant for looping effects.
    if (!setup.loop) {
        source->PlayOneShot(clip);
        return;
    }
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
}

SoundManager::SoundElement& SoundManager::Element(const std::string& key, const std::string& song) {
    // Indexing inserts an empty entry for a new key. The returned reference stays valid when other
    // keys are added later, because std::map does not move its elements.
    SoundElement& element = _effects[key];
    // The object is named after the effect alone, so instances that differ only by key have
    // sources of the same name.
    if (!element.audioSource) element.audioSource = CreateSource("AudioSourceEffects-" + song);
    return element;
}

engine::AudioSource* SoundManager::CreateSource(const std::string& name) const {
    engine::GameObject* object = engine()->CreateGameObject(name, gameObject());
    auto* source = object->AddComponent<engine::AudioSource>();
    // Sources start only through the explicit calls in PlayEffect and PlayMusic, after the clip
    // and volume have been set.
    source->SetPlayOnAwake(false);
    return source;
}

engine::AudioSource* SoundManager::LoopingSource(const std::string& key) {
    // The key must be in the table, since at() throws otherwise; both callers check with contains
    // first. A source that has been destroyed is logged like one that does not loop.
    engine::AudioSource* source = _effects.at(key).audioSource.get();
    if (source && source->loop()) return source;
    engine::Log::Error(kNotLooping + key);
    return nullptr;
}

void SoundManager::PauseEffect(const std::string& song) {
    // An effect that was never played is ignored silently here, whereas StopEffect logs it.
    if (!_effects.contains(song)) return;
    if (engine::AudioSource* source = LoopingSource(song)) source->Pause();
}

void SoundManager::UnPauseEffect(const std::string& song) {
    if (!_effects.contains(song)) return;
    if (engine::AudioSource* source = LoopingSource(song)) source->UnPause();
}

void SoundManager::StopEffect(const std::string& song) {
    // Works on any existing source, looping or not.
    if (engine::AudioSource* source = GetEffectAudioSource(song)) source->Stop();
}

engine::AudioSource* SoundManager::GetEffectAudioSource(const std::string& song) {
    const auto it = _effects.find(song);
    engine::AudioSource* source = it == _effects.end() ? nullptr : it->second.audioSource.get();
    if (!source) engine::Log::Error(kEffectNotFound + song);
    return source;
}

engine::AudioClipHandle SoundManager::GetEffectAudioClip(const std::string& song) const {
    return _rc ? FindClip(_rc->effects, song) : nullptr;
}

engine::AudioClipHandle SoundManager::GetMusicAudioClip(const std::string& song) const {
    return _rc ? FindClip(_rc->musics, song) : nullptr;
}

// ---------------------------------------------------------------- music

void SoundManager::PlayMusic(const std::string& song, float volume) {
    if (!CanMusic()) return;
    // Made once and reused for later tracks. This comes before the clip lookup, so the source
    // exists even if the first requested track is not found.
    if (!_audioSourceMusics) {
        engine::AudioSource* source = CreateSource("AudioSourceMusics");
        source->SetLoop(true);
        source->SetGroup(engine::AudioGroup::Music);
        _audioSourceMusics = source;
    }
    engine::AudioClipHandle clip = GetMusicAudioClip(song);
    // Leaving here keeps the current track, its clip and its volume as they were.
    if (!clip) {
        engine::Log::Error(kMusicNotFound + song);
        return;
    }
    _audioSourceMusics->SetClip(clip);
    _audioSourceMusics->SetVolume(volume);
    _audioSourceMusics->Play();
}

void SoundManager::PauseMusic() {
    if (_audioSourceMusics) _audioSourceMusics->Pause();
}

void SoundManager::UnPauseMusic() {
    // Pausing is allowed at any time, but resuming needs the switches, so music stays paused while
    // the player has it turned off.
    if (_audioSourceMusics && CanMusic()) _audioSourceMusics->UnPause();
}

void SoundManager::StopMusic() {
    if (!_audioSourceMusics) return;
    // Our sources keep playing a clip taken off them; stopping first silences it.
    _audioSourceMusics->Stop();
    _audioSourceMusics->SetClip(nullptr);
}

void SoundManager::CheckStartStopMusic() {
    if (!_audioSourceMusics) return;
    VQDataManager* data = Manager<VQDataManager>();
    // Only the player's switch is read, because the music source exists only after PlayMusic has
    // once passed the configuration check too. Without a data manager the music is paused.
    if (data && data->GetSoundMusic())
        _audioSourceMusics->UnPause();
    else
        _audioSourceMusics->Pause();
}

}  // namespace Velquin::GameUtils
