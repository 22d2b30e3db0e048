/*
 * Registers the listener with the audio system while it is enabled; disabling does nothing when
 * FindSystem returns no audio system.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace engine {

void AudioListener::OnEnable() {
    if (Engine* e = engine()) e->GetSystem<AudioSystem>().AddListener(*this);
}

void AudioListener::OnDisable() {
    if (Engine* e = engine())
        if (AudioSystem* audio = e->FindSystem<AudioSystem>()) audio->RemoveListener(*this);
}

}  // namespace engine
