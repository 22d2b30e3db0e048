#pragma once
// A capsule collider: a cylinder with half-sphere ends, `height` long overall (never less than its
// diameter) along `direction`.
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    float radius() const { return _radius; }
    void SetRadius(float radius);
    float height() const { return _height; }
    void SetHeight(float height);
    CapsuleDirection direction() const { return _direction; }
    void SetDirection(CapsuleDirection direction);

private:
    VQ_REGISTRATION_ACCESS(CapsuleCollider)
    physics_detail::ShapeGeometry Geometry(Vector3 scale) const override;

    float _radius = 0.5f;
    float _height = 2.0f;
    CapsuleDirection _direction = CapsuleDirection::Y;
};

}  // namespace engine
