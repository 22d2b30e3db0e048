#pragma once
// Turns its object for ever: a full turn about the world z axis every 4 s, clockwise.
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class RotateLight : public VQBehaviour {
protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace Velquin
