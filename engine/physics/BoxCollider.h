#pragma once
// A box collider: `size` is the full extent along each axis of its object's frame.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    Vector3 size() const { return _size; }
    void SetSize(Vector3 size);

private:
    VQ_REGISTRATION_ACCESS(BoxCollider)
    physics_detail::ShapeGeometry Geometry(Vector3 scale) const override;

    Vector3 _size = Vector3::one();
};

}  // namespace engine
