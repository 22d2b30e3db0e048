/*
 * Keeps a plane as a normalized normal and an offset, with Dot(normal, p) + distance equal to 0
 * for points on it, and intersects rays with it.
 */
#include "engine/math/Plane.h"

#include "engine/math/Mathf.h"

namespace engine {

Plane::Plane(Vector3 inNormal, Vector3 inPoint) {
    SetNormalAndPosition(inNormal, inPoint);
}

Plane::Plane(Vector3 inNormal, float d) : normal(inNormal.normalized()), distance(d) {}

Plane::Plane(Vector3 a, Vector3 b, Vector3 c) {
    Set3Points(a, b, c);
}

void Plane::SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint) {
    normal = inNormal.normalized();
    distance = -Vector3::Dot(normal, inPoint);
}

void Plane::Set3Points(Vector3 a, Vector3 b, Vector3 c) {
    // The order of the points picks the facing side: swapping b and c flips the normal.
    normal = Vector3::Cross(b - a, c - a).normalized();
    distance = -Vector3::Dot(normal, a);
}

bool Plane::Raycast(const Ray& ray, float& enter) const {
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
        enter = 0.0f;
        return false;
    }
    // Measured in lengths of ray.direction. A negative value means the plane lies behind the
    // origin; enter keeps it, though the result is false.
    enter = toPlane / along;
    return enter > 0.0f;
}

}  // namespace engine
