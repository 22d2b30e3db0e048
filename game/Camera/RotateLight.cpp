/*
 * Hands the whole turn to one endless tween, started at creation and killed at destruction.
 */
#include "game/Camera/RotateLight.h"
#include "engine/resources/Registration.h"

#include "engine/tween/Tweens.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(RotateLight)

namespace {
constexpr float kTurnSeconds = 4.0f;
}  // namespace

void RotateLight::Awake() {
    VQBehaviour::Awake();
    // Linear ease keeps the speed at 90 degrees a second, with no slowing where one loop meets the
    // next.
    engine::Tweens::RotateBy(*transform(), {0.0f, 0.0f, -360.0f}, kTurnSeconds, engine::Space::World)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Restart);
}

void RotateLight::OnDestroy() {
    VQBehaviour::OnDestroy();
    // With endless loops the tween does not finish by itself, so it has to be stopped along with
    // its target.
    engine::Tweens::KillTweensOf(*transform());
}

}  // namespace Velquin
