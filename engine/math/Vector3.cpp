/*
 * Implements the 3D vector operations that need roots, angles or projections. RotateTowards and
 * Slerp treat direction and length separately: they split both inputs into unit vector and
 * magnitude, turn the direction with TurnAbout and scale the result by a blended length. When
 * either input is too short to have a direction, both fall back to straight-line movement.
 */
#include "engine/math/Vector3.h"

#include "engine/math/Mathf.h"

namespace engine {

Vector3 Vector3::normalized() const {
    const float mag = magnitude();
    if (mag > 1e-5f) return *this / mag;
    return zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) {
    return (a - b).magnitude();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
    const Vector3 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // A negative delta skips the arrival test and moves current away from target.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    const float sqrMag = Dot(onNormal, onNormal);
    if (sqrMag < 1e-30f) return zero();
    // Dividing by the squared length means onNormal need not be a unit vector: (2, 3, 0) onto (0,
    // 2, 0) gives the factor 6 / 4 = 1.5 and the result (0, 3, 0).
    return onNormal * (Dot(v, onNormal) / sqrMag);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // Positive when axis points to the same side as the cross product: from +x to +y about +z
    // gives +90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

namespace {

// Any unit vector perpendicular to the unit vector v.
Vector3 AnyPerpendicular(Vector3 v) {
    // A helper nearly parallel to v would leave a cross product too short to normalise.
    const Vector3 helper = std::fabs(v.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(v, helper).normalized();
}

// Rotates the unit vector from about axis (unit, perpendicular to from) by angle radians.
Vector3 TurnAbout(Vector3 from, Vector3 axis, float angle) {
    // The general rotation formula has a further term along the axis, which is zero because from
    // is perpendicular to it.
    return from * std::cos(angle) + Vector3::Cross(axis, from) * std::sin(angle);
}

}  // namespace

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    const float currentMag = current.magnitude();
    const float targetMag = target.magnitude();
    // Without a direction on either side only the length can move.
    if (currentMag < 1e-5f || targetMag < 1e-5f) return MoveTowards(current, target, maxMagnitudeDelta);

    const Vector3 from = current / currentMag;
    const Vector3 to = target / targetMag;
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    const float newMag = Mathf::MoveTowards(currentMag, targetMag, maxMagnitudeDelta);
    // A negative delta turns away, but no further than opposite the target.
    const float step = Mathf::Clamp(maxRadiansDelta, angle - Mathf::PI, angle);
    // Returning the target direction itself lets repeated calls settle on it without rounding
    // drift.
    if (step >= angle) return to * newMag;

    Vector3 axis = Cross(from, to);
    const float axisMag = axis.magnitude();
    // Parallel or opposite directions define no turning plane, so any perpendicular axis will do.
    axis = axisMag > 1e-6f ? axis / axisMag : AnyPerpendicular(from);
    return TurnAbout(from, axis, step) * newMag;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    const float aMag = a.magnitude();
    const float bMag = b.magnitude();
    if (aMag < 1e-5f || bMag < 1e-5f) return LerpUnclamped(a, b, t);
    const Vector3 from = a / aMag;
    const Vector3 to = b / bMag;
    const float angle = std::acos(Mathf::Clamp(Dot(from, to), -1.0f, 1.0f));
    Vector3 axis = Cross(from, to);
    const float axisMag = axis.magnitude();
    axis = axisMag > 1e-6f ? axis / axisMag : AnyPerpendicular(from);
    // Lengths 2 and 4 at right angles with t = 0.5 give a direction at 45 degrees and length 3,
    // where a straight blend would have length of about 2.24.
    return TurnAbout(from, axis, angle * t) * Mathf::LerpUnclamped(aMag, bMag, t);
}

}  // namespace engine
