#pragma once
// The ears of the scene, usually on the camera: positioned sources are heard from its position and
// facing. The most recently enabled listener is the one in use; without one, positioned sounds are
// silent.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
