#pragma once
// A button that bounces when pressed: placed beside a button, it bounces on each of its clicks (the
// scene binds the bounce by putting it there).
#include "engine/core/Event.h"
#include "engine/resources/Registration.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class BouncingButton : public VQBehaviour {
public:
    BouncingButton() = default;
    // A copy listens to its own button anew before its first frame.
    BouncingButton(const BouncingButton& other) : VQBehaviour(other) {}

    // Shrinks to 0.75 and springs back to 1 with a slight overshoot.
    void BounceButton();

protected:
    void Start() override;

private:
    engine::ScopedConnection _bounce;
};

}  // namespace Velquin
