/*
 * Turns a sphere's radius and its object's scale into the geometry the physics world builds and
 * ray-casts.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/detail/ShapeGeometry.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(SphereCollider, field(&SphereCollider::_isTrigger, "isTrigger"),
                      field(&SphereCollider::_center, "center"), field(&SphereCollider::_radius, "radius"))

void SphereCollider::SetRadius(float radius) {
    _radius = std::max(radius, 0.0f);
    ShapeChanged();
}

// The world passes absolute scales, so mirroring is harmless: radius 0.5 at scale (1, 3, 2) gives
// 1.5.
physics_detail::ShapeGeometry SphereCollider::Geometry(Vector3 scale) const {
    physics_detail::ShapeGeometry g;
    g.kind = physics_detail::ShapeGeometry::Kind::Sphere;
    // A sphere stays round: the largest axis of the scale sizes it.
    g.radius = std::max(_radius, 0.0f) * std::max({scale.x, scale.y, scale.z});
    // The centre is left out: the world applies it when placing the solid.
    return g;
}

}  // namespace engine
