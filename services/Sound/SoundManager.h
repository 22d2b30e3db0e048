#pragma once
// Plays the game's named sound effects (each with its own anti-repeat interval, optionally positioned
// in the world or looping) and one looping music track, obeying the offered features and the player's
// sound and music switches.
#include <map>
#include <string>

#include "engine/audio/AudioClipData.h"
#include "engine/core/Ref.h"
#include "services/Hub/BaseManager.h"

namespace engine {
class AudioSource;
class Transform;
}  // namespace engine

namespace Velquin::GameUtils {

class SoundResourcesManager;
class VQConfig;
class VQDataManager;

class SoundManager : public BaseManager {
public:
    struct SoundElement {
        engine::Ref<engine::AudioSource> audioSource;
        // Game time before which the effect may not start again.
        float time = 0.0f;
    };

    // One effect request.
    struct SoundEffectSetup {
        float delta = 0.03f;
        // Appended to the effect name to form the table key: one effect, independent instances.
        std::string key;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        // When set, the sound plays at that object's position in 3D.
        engine::Ref<engine::Transform> spacialParent;
        float spacialMaxDistance = 10.0f;
    };

    void PlayEffect(const std::string& song, float volume = 1.0f, const std::string& key = "",
                    float delta = 0.03f);
    void PlayEffect(const std::string& song, float volume, float pitch, const std::string& key = "",
                    float delta = 0.03f);
    // A text literal as the key is a key: without this, it would convert to the loop flag below.
    void PlayEffect(const std::string& song, float volume, float pitch, const char* key,
                    float delta = 0.03f) {
        PlayEffect(song, volume, pitch, std::string(key), delta);
    }
    void PlayEffect(const std::string& song, float volume, float pitch, bool loop,
                    const std::string& key = "", float delta = 0.03f);
    void PlayEffect(const std::string& song, float volume, float pitch, engine::Transform* spacialParent,
                    float spacialMaxDistance, bool loop = false, const std::string& key = "",
                    float delta = 0.03f);
    void PlayEffect(const std::string& song, const SoundEffectSetup& setup);

    // The following take the table key: the effect name followed by the request's key.
    void PauseEffect(const std::string& song);
    void UnPauseEffect(const std::string& song);
    void StopEffect(const std::string& song);
    engine::AudioSource* GetEffectAudioSource(const std::string& song);

    // The loaded clip of that name; null when there is none.
    engine::AudioClipHandle GetEffectAudioClip(const std::string& song) const;
    engine::AudioClipHandle GetMusicAudioClip(const std::string& song) const;

    // Plays a music track, looping.
    void PlayMusic(const std::string& song, float volume = 0.5f);
    virtual void PauseMusic();
    virtual void UnPauseMusic();
    // Takes the clip off the music player, silencing it.
    void StopMusic();
    // Resumes or pauses the music player to follow the player's music switch.
    void CheckStartStopMusic();

protected:
    void Awake() override;

private:
    bool CanEffect() const;
    bool CanMusic() const;
    float GameTime() const;
    // The table entry of `key`, with a source; a source destroyed with its spatial parent is made again.
    SoundElement& Element(const std::string& key, const std::string& song);
    engine::AudioSource* CreateSource(const std::string& name) const;
    // The looping source under `key`, or null (logged).
    engine::AudioSource* LoopingSource(const std::string& key);

    engine::Ref<engine::AudioSource> _audioSourceMusics;
    std::map<std::string, SoundElement> _effects;
    engine::Ref<SoundResourcesManager> _rc;
};

}  // namespace Velquin::GameUtils
