/*
 * Places the ball on a circle in its parent's local space each LateUpdate, so it follows and turns
 * with the parent. SetupBall gives the radius, start angle and lifespan.
 */
#include "combat/Skills/RotativeBall.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Registration.h"

namespace Velquin {

VQ_REGISTER_COMPONENT(RotativeBall, field(&RotativeBall::angleStart, "angleStart"),
                      field(&RotativeBall::circleRadius, "circleRadius"),
                      field(&RotativeBall::rotationSpeed, "rotationSpeed"))

void RotativeBall::SetupBall(float range, float lifespan, float angle) {
    _angle = angle;
    circleRadius = range;
    engine()->Destroy(gameObject(), lifespan);
}

void RotativeBall::LateUpdate() {
    VQBehaviour::LateUpdate();
    _positionOffset = engine::Vector3(std::cos(_angle) * circleRadius, 0.0f, std::sin(_angle) * circleRadius);
    _nextPosition = _initialPosition + _positionOffset;
    transform()->SetLocalPosition(_nextPosition);
    // Advanced after placing, so the first frame shows the start angle. At 2 radians per second a
    // full turn takes about 3.14 seconds.
    _angle += engine()->time().deltaTime() * rotationSpeed;
}

}  // namespace Velquin
