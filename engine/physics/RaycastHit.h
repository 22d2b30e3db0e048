#pragma once
// One hit of a ray cast.
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Ref<Collider> collider;
    Vector3 point;
    // The surface normal at the point, facing the ray's origin side.
    Vector3 normal;
    // From the ray's origin to the point.
    float distance = 0.0f;

    // The hit collider's body (empty for a static collider) and its object's transform.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

}  // namespace engine
