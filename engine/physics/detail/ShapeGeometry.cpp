/*
 * Finds where a ray first enters a posed sphere, box or capsule. RayCastShape picks the solver by
 * kind, brings the pose into the form that solver takes and applies the distance limit last, so
 * the solvers know nothing of maxDistance. The sphere and capsule equations leave out the squared
 * length of the direction, which holds only for a unit direction.
 */
#include "engine/physics/detail/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics_detail {

namespace {

std::optional<RayShapeHit> RaySphere(Vector3 centre, float radius, Vector3 o, Vector3 d) {
    const Vector3 oc = o - centre;
    const float c = Vector3::Dot(oc, oc) - radius * radius;
    if (c <= 0.0f) return std::nullopt;  // starts inside or on the surface
    const float b = Vector3::Dot(oc, d);
    if (b >= 0.0f) return std::nullopt;  // outside and moving away
    // Solves t*t + 2*b*t + c = 0. With c > 0 and b < 0 both roots are positive, so the smaller is
    // the entry. From 5 units away, aimed at the centre of a sphere of radius 1: b = -5, c = 24,
    // disc = 1, t = 4.
    const float disc = b * b - c;
    if (disc < 0.0f) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    const Vector3 n = radius > 0.0f ? (o + d * t - centre) / radius : -d;
    return RayShapeHit{t, n};
}

std::optional<RayShapeHit> RayBox(Vector3 half, Vector3 o, Vector3 d) {
    float tEnter = -INFINITY;
    float tExit = INFINITY;
    int enterAxis = -1;
    float enterSign = 0.0f;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, so it misses unless it starts
        // between them. Dividing by the zero could give NaN.
        if (d[i] == 0.0f) {
            if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-half[i] - o[i]) * inv;
        float t1 = (half[i] - o[i]) * inv;
        float sign = -1.0f;  // entering through the negative face
        // With half 1, a start at 3 and direction -1, t0 is 4 and t1 is 2. The swap makes 2 the
        // entry, through the positive face.
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1.0f;
        }
        if (t0 > tEnter) {
            tEnter = t0;
            enterAxis = i;
            enterSign = sign;
        }
        tExit = std::min(tExit, t1);
    }
    // The ray is in the box once it has entered the last slab, provided it has not yet left
    // another. A zero direction leaves enterAxis at -1.
    if (enterAxis < 0 || tEnter > tExit || tEnter <= 0.0f) return std::nullopt;
    Vector3 n = Vector3::zero();
    n[enterAxis] = enterSign;
    return RayShapeHit{tEnter, n};
}

// The capsule is the union of its side cylinder and its two end spheres, so the first entry is the
// nearest entry into any of them.
std::optional<RayShapeHit> RayCapsule(Vector3 a, Vector3 b, float r, Vector3 o, Vector3 d) {
    const Vector3 ba = b - a;
    const Vector3 oa = o - a;
    const float baba = Vector3::Dot(ba, ba);
    const float along = baba > 0.0f ? std::clamp(Vector3::Dot(oa, ba) / baba, 0.0f, 1.0f) : 0.0f;
    // RaySphere's own test is not enough: a start within the side cylinder but outside both end
    // spheres would report an end sphere entered from within.
    if ((o - (a + ba * along)).sqrMagnitude() <= r * r) return std::nullopt;  // starts inside

    std::optional<RayShapeHit> best;
    auto keep = [&best](std::optional<RayShapeHit> hit) {
        if (hit && (!best || hit->distance < best->distance)) best = hit;
    };
    keep(RaySphere(a, r, o, d));
    keep(RaySphere(b, r, o, d));
    const float bard = Vector3::Dot(ba, d);
    const float baoa = Vector3::Dot(ba, oa);
    const float A = baba - bard * bard;
    // A / baba is the squared sine of the angle between ray and axis. Near zero the ray runs along
    // the axis, the division by A breaks down, and only the end spheres can be entered.
    if (baba > 0.0f && A > 1e-12f * baba) {
        const float B = baba * Vector3::Dot(oa, d) - baoa * bard;
        const float C = baba * Vector3::Dot(oa, oa) - baoa * baoa - r * r * baba;
        const float h = B * B - A * C;
        if (h >= 0.0f) {
            const float t = (-B - std::sqrt(h)) / A;
            const float y = baoa + t * bard;
            // y is the position along the axis times its length, so 0 to baba spans the segment.
            // Beyond it the infinite cylinder is not part of the capsule.
            if (t > 0.0f && y > 0.0f && y < baba) {
                const Vector3 p = o + d * t;
                const Vector3 axisPoint = a + ba * (y / baba);
                keep(RayShapeHit{t, (p - axisPoint).normalized()});
            }
        }
    }
    return best;
}

}  // namespace

std::optional<RayShapeHit> RayCastShape(const ShapeGeometry& shape, const Pose& pose, Vector3 origin,
                                        Vector3 direction, float maxDistance) {
    std::optional<RayShapeHit> hit;
    switch (shape.kind) {
        case ShapeGeometry::Kind::Sphere:
            hit = RaySphere(pose.position, shape.radius, origin, direction);
            break;
        case ShapeGeometry::Kind::Box: {
            // The box is solved in its own frame. Rotation keeps lengths, so the distance holds in
            // the world as it is and only the normal is turned back.
            const Quaternion inv = Quaternion::Inverse(pose.rotation);
            hit = RayBox(shape.halfExtents, inv * (origin - pose.position), inv * direction);
            if (hit) hit->normal = pose.rotation * hit->normal;
            break;
        }
        case ShapeGeometry::Kind::Capsule: {
            Vector3 axis = Vector3::zero();
            axis[shape.axis] = shape.halfSegment;
            const Vector3 offset = pose.rotation * axis;
            hit = RayCapsule(pose.position - offset, pose.position + offset, shape.radius, origin, direction);
            break;
        }
    }
    if (hit && hit->distance > maxDistance) return std::nullopt;
    return hit;
}

}  // namespace engine::physics_detail
