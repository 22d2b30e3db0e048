#pragma once
// A collider's solid in world units (its object's scale applied) and exact queries against it.
// Internal to the physics module.
#include <optional>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::physics_detail {

struct ShapeGeometry {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents;       // box
    float radius = 0.0f;       // sphere, capsule
    float halfSegment = 0.0f;  // capsule: half the distance between the centres of its end caps
    int axis = 1;              // capsule: 0 x, 1 y, 2 z

    friend bool operator==(const ShapeGeometry&, const ShapeGeometry&) = default;
};

struct Pose {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();

    Vector3 Apply(Vector3 p) const { return position + rotation * p; }
    Vector3 InverseApply(Vector3 p) const { return Quaternion::Inverse(rotation) * (p - position); }
    Pose operator*(const Pose& local) const { return {Apply(local.position), rotation * local.rotation}; }
    friend bool operator==(const Pose&, const Pose&) = default;
};

struct RayShapeHit {
    float distance;
    Vector3 normal;
};

// The first entry of the ray (unit direction) into the solid within maxDistance. A ray that starts
// inside the solid, or on its surface, does not report it.
std::optional<RayShapeHit> RayCastShape(const ShapeGeometry& shape, const Pose& pose, Vector3 origin,
                                        Vector3 direction, float maxDistance);

}  // namespace engine::physics_detail
