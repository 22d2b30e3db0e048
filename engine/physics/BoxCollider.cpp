/*
 * Turns the stored size into the half-extents of a box in world units, and flags the shape for
 * rebuilding when the size is set.
 */
#include "engine/physics/BoxCollider.h"

#include <cmath>

#include "engine/physics/detail/ShapeGeometry.h"
#include "engine/resources/Registration.h"

namespace engine {

VQ_REGISTER_COMPONENT(BoxCollider, field(&BoxCollider::_isTrigger, "isTrigger"),
                      field(&BoxCollider::_center, "center"), field(&BoxCollider::_size, "size"))

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

physics_detail::ShapeGeometry BoxCollider::Geometry(Vector3 scale) const {
    physics_detail::ShapeGeometry g;
    g.kind = physics_detail::ShapeGeometry::Kind::Box;
    // The absolute value keeps a mirrored object's box positive: size 2 at scale -3 gives a
    // half-extent of 3.
    g.halfExtents = {std::fabs(_size.x * scale.x) * 0.5f, std::fabs(_size.y * scale.y) * 0.5f,
                     std::fabs(_size.z * scale.z) * 0.5f};
    return g;
}

}  // namespace engine
