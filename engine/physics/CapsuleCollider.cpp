/*
 * Derives a capsule in world units from radius, height and axis; the setters store the value first
 * and then flag the shape, so the rebuild reads the new one.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/detail/ShapeGeometry.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_ENUM(CapsuleDirection, {CapsuleDirection::X, "X"}, {CapsuleDirection::Y, "Y"},
                 {CapsuleDirection::Z, "Z"})
VQ_REGISTER_COMPONENT(CapsuleCollider, field(&CapsuleCollider::_isTrigger, "isTrigger"),
                      field(&CapsuleCollider::_center, "center"), field(&CapsuleCollider::_radius, "radius"),
                      field(&CapsuleCollider::_height, "height"),
                      field(&CapsuleCollider::_direction, "direction"))

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::max(height, 0.0f);
    ShapeChanged();
}

void CapsuleCollider::SetDirection(CapsuleDirection direction) {
    _direction = direction;
    ShapeChanged();
}

physics_detail::ShapeGeometry CapsuleCollider::Geometry(Vector3 scale) const {
    physics_detail::ShapeGeometry g;
    g.kind = physics_detail::ShapeGeometry::Kind::Capsule;
    // Keeps the axis a valid index into scale even if the stored direction holds some other
    // number.
    g.axis = std::clamp(static_cast<int>(_direction), 0, 2);
    const float along = scale[g.axis];
    // The ends must stay round, so the larger cross scale serves both sides: along Y with scale
    // (2, 1, 3), radius 0.5 becomes 1.5.
    const float across = std::max(scale[(g.axis + 1) % 3], scale[(g.axis + 2) % 3]);
    g.radius = std::max(_radius, 0.0f) * across;
    const float height = std::max(_height, 0.0f) * along;
    // Half the straight part: height 2 and radius 0.5 leave 1 - 0.5 = 0.5. A height below the
    // diameter gives 0, which is a sphere.
    g.halfSegment = std::max(0.0f, height * 0.5f - g.radius);
    return g;
}

}  // namespace engine
