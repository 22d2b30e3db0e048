#pragma once
// An infinite plane: the points p with Dot(normal, p) + distance == 0; the normal side is "positive".
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Plane {
    Vector3 normal = Vector3::up();
    float distance = 0.0f;

    Plane() = default;
    // The normal is normalised in every constructor.
    Plane(Vector3 inNormal, Vector3 inPoint);
    Plane(Vector3 inNormal, float d);
    // Through three points; the normal is (b - a) x (c - a).
    Plane(Vector3 a, Vector3 b, Vector3 c);

    void SetNormalAndPosition(Vector3 inNormal, Vector3 inPoint);
    void Set3Points(Vector3 a, Vector3 b, Vector3 c);
    void Flip() {
        normal = -normal;
        distance = -distance;
    }
    Plane flipped() const {
        Plane p = *this;
        p.Flip();
        return p;
    }
    void Translate(Vector3 translation) { distance -= Vector3::Dot(normal, translation); }

    // Signed: positive on the normal side.
    float GetDistanceToPoint(Vector3 point) const { return Vector3::Dot(normal, point) + distance; }
    // True on the normal side.
    bool GetSide(Vector3 point) const { return GetDistanceToPoint(point) > 0.0f; }
    bool SameSide(Vector3 a, Vector3 b) const { return GetSide(a) == GetSide(b); }
    Vector3 ClosestPointOnPlane(Vector3 point) const { return point - normal * GetDistanceToPoint(point); }

    // Distance along the ray to the plane in enter. A parallel ray gives false with enter 0; a plane
    // behind the origin gives false with enter negative.
    bool Raycast(const Ray& ray, float& enter) const;
};

}  // namespace engine
