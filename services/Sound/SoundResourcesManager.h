#pragma once
// Loads the sound effect and music clips from their two resource folders, keyed by clip name.
#include <map>
#include <string>

#include "engine/audio/AudioClipData.h"
#include "framework/Resources/AResourcesManager.h"

namespace Velquin::GameUtils {

class SoundResourcesManager : public AResourcesManager {
public:
    static constexpr const char* PATH_EFFECTS = "Sounds/Effects";
    static constexpr const char* PATH_MUSICS = "Sounds/Musics";

    std::map<std::string, engine::AudioClipHandle> effects;
    std::map<std::string, engine::AudioClipHandle> musics;

protected:
    void Awake() override;

private:
    std::map<std::string, engine::AudioClipHandle> LoadClips(const std::string& folder);
};

}  // namespace Velquin::GameUtils
