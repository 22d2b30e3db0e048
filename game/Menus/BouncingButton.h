#pragma once
// A button that bounces when pressed (the scene binds BounceButton to its presses).
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class BouncingButton : public VQBehaviour {
public:
    // Shrinks to 0.75 and springs back to 1 with a slight overshoot.
    void BounceButton();
};

}  // namespace Velquin
