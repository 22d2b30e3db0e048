/*
 * Adds a type switch to the bouncing button's click and then locks the button for a fixed time.
 * Start must run the base first for the bounce, then finds the Button on its own object. The lock
 * is released by a delayed callback, not by a signal from the player.
 */
#include "game/Menus/TypeSwitchButton.h"

#include "combat/Player/Player.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(TypeSwitchButton, base<BouncingButton>(), field(&TypeSwitchButton::addType, "addType"))

namespace {
// The leap out, the switch and the leap back of a type switch.
constexpr float kSwitchTime = 2.0f;
}  // namespace

TypeSwitchButton::TypeSwitchButton(const TypeSwitchButton& other)
    : BouncingButton(other), addType(other.addType) {}

void TypeSwitchButton::Start() {
    BouncingButton::Start();
    _b = gameObject()->GetComponent<engine::Button>();
    if (engine::Button* b = _b.get()) _click = b->onClick.Subscribe(*this, [this] { OnClick(); });
}

void TypeSwitchButton::OnClick() {
    Player* p = PLAYER.get();
    engine::Button* b = _b.get();
    // Tested here as well because OnClick is public and can be called without a click.
    if (!p || (b && !b->interactable)) return;
    p->SwitchType(addType);
    if (!b) return;
    b->interactable = false;
    // The delayed callback holds a Ref, so a button destroyed within the 2 s is skipped.
    engine::Ref<engine::Button> button = _b;
    InvokeCallback(
        kSwitchTime,
        [button] {
            if (engine::Button* again = button.get()) again->interactable = true;
        },
        false);
}

}  // namespace Velquin
