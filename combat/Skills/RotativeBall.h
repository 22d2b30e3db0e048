#pragma once
// A ball circling the player in its horizontal plane, turning with it; gone after its lifespan.
#include "engine/math/Vector3.h"
#include "engine/resources/RegistrationAccess.h"
#include "framework/Core/VQBehaviour.h"

namespace Velquin {

class RotativeBall : public VQBehaviour {
public:
    // Authored for the content; the motion starts from the angle SetupBall gives.
    float angleStart = 0.0f;
    float circleRadius = 1.5f;
    // Radians per second.
    float rotationSpeed = 2.0f;

    void SetupBall(float range, float lifespan, float angle);
    float angle() const { return _angle; }

protected:
    void LateUpdate() override;

private:
    VQ_REGISTRATION_ACCESS(RotativeBall)

    float _angle = 0.0f;
    engine::Vector3 _initialPosition;
    engine::Vector3 _nextPosition;
    engine::Vector3 _positionOffset;
};

}  // namespace Velquin
