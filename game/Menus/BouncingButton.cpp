/*
 * Chains two scale tweens on each click of the Button found on the same object: to 0.75 in 0.1 s,
 * then to 1 in 0.15 s.
 */
#include "game/Menus/BouncingButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resources/Registration.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(BouncingButton)

void BouncingButton::Start() {
    VQBehaviour::Start();
    if (auto* button = gameObject()->GetComponent<engine::Button>())
        _bounce = button->onClick.Subscribe(*this, [this] { BounceButton(); });
}

void BouncingButton::BounceButton() {
    // Held as a Ref because the object may be destroyed before the shrink completes.
    engine::Ref<engine::Transform> self(transform());
    engine::Tweens::Scale(*transform(), 0.75f, 0.1f).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (engine::Transform* t = self.get())
            engine::Tweens::Scale(*t, 1.0f, 0.15f).SetEase(engine::Ease::OutBack);
    });
}

}  // namespace Velquin
