#pragma once
// A sphere collider. Its radius may change at run time (a damage zone set up to a skill's range);
// the world picks up the new size before the next simulation or query.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    float radius() const { return _radius; }
    // Negative radii count as 0.
    void SetRadius(float radius);

private:
    VQ_REGISTRATION_ACCESS(SphereCollider)
    physics_detail::ShapeGeometry Geometry(Vector3 scale) const override;

    float _radius = 0.5f;
};

}  // namespace engine
