/*
 * On Awake, loads the effect and music folders and turns each clip found into a shared
 * AudioClipData description. SoundManager later looks names up in the two resulting tables, which
 * are filled once and hold nothing before Awake has run.
 */
#include "services/Sound/SoundResourcesManager.h"

#include <memory>

#include "engine/resources/AudioClip.h"
#include "engine/resources/Registration.h"

namespace Velquin::GameUtils {

VQ_REGISTER_COMPONENT(SoundResourcesManager)

namespace {
// The audio layer reads no assets: it plays descriptions of the files the store found.
engine::AudioClipHandle ToClipData(const engine::AudioClip& clip) {
    auto data = std::make_shared<engine::AudioClipData>();
    data->name = clip.name();
    data->file = clip.file();
    data->channels = clip.channels();
    data->frequency = clip.frequency();
    data->length = clip.length();
    return data;
}
}  // namespace

void SoundResourcesManager::Awake() {
    AResourcesManager::Awake();
    effects = LoadClips(PATH_EFFECTS);
    musics = LoadClips(PATH_MUSICS);
}

std::map<std::string, engine::AudioClipHandle> SoundResourcesManager::LoadClips(const std::string& folder) {
    std::map<std::string, engine::AudioClipHandle> clips;
    // Names whose clip is null are left out, so a name present in the result has a description
    // behind it.
    for (const auto& [name, clip] : LoadDictionary<engine::AudioClip>(folder))
        if (clip) clips[name] = ToClipData(*clip);
    return clips;
}

}  // namespace Velquin::GameUtils
