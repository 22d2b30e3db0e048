#pragma once
// A home-screen arrow that switches the player's dinosaur to the next (or previous) type; it bounces
// on the press (as a bouncing button) and stays still until the dinosaur has leapt back home, so switches
// never overlap.
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/resources/Registration.h"
#include "game/Menus/BouncingButton.h"

namespace engine {
class Button;
}

namespace Velquin {

class TypeSwitchButton : public BouncingButton {
public:
    // Next type when set, previous type otherwise.
    bool addType = true;

    TypeSwitchButton() = default;
    // A copy wires its own button anew before its first frame.
    TypeSwitchButton(const TypeSwitchButton& other);

    void OnClick();

protected:
    void Start() override;

private:
    VQ_REGISTRATION_ACCESS(TypeSwitchButton)

    engine::Ref<engine::Button> _b;
    engine::ScopedConnection _click;
};

}  // namespace Velquin
