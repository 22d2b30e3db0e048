/*
 * Converts rotations to and from angles, axes and directions, and blends between them. Axis-based
 * builders end in AboutAxis, which expects a unit axis, while LookRotation assembles three
 * orthonormal axes and hands them to FromBasis. Euler and eulerAngles form a pair that must agree
 * on the turn order. RotateTowards measures with Angle and then moves with SlerpUnclamped, which
 * falls back to LerpUnclamped for close rotations. There is no shared state; degenerate input such
 * as a zero direction gives the identity.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Above this dot Angle reports 0, which covers rotations less than about 0.16 degrees apart.
constexpr float kDotEqual = 1.0f - 1e-6f;

Quaternion AboutAxis(Vector3 unitAxis, float radians) {
    const float s = std::sin(radians * 0.5f);
    return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(radians * 0.5f)};
}

// Quaternion of the rotation matrix whose columns are the orthonormal right, up and forward axes.
Quaternion FromBasis(Vector3 r, Vector3 u, Vector3 f) {
    const float trace = r.x + u.y + f.z;
    // Each branch divides by four times one component, so it picks a component that is surely not
    // small. A positive trace means w is above 0.5: for the identity the trace is 3, s is 4 and w
    // is 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        return {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    }
    // Here w may be near zero, so the largest diagonal entry picks x, y or z as the divisor. A
    // half turn about X has diagonal 1, -1, -1, giving s = 4 and x = 1.
    if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0f + r.x - u.y - f.z) * 2.0f;
        return {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    }
    if (u.y > f.z) {
        const float s = std::sqrt(1.0f + u.y - r.x - f.z) * 2.0f;
        return {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    }
    const float s = std::sqrt(1.0f + f.z - r.x - u.y) * 2.0f;
    return {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
}

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below, while 725
    // becomes 5.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a tiny negative can round up to exactly 360, and -0 reads badly.
    if (wrapped >= 360.0f || wrapped == 0.0f) wrapped = 0.0f;
    return wrapped;
}

Vector3 AnyPerpendicular(Vector3 unit) {
    // The helper must not be nearly parallel to unit, or the cross product would shrink towards
    // zero and have no usable direction.
    const Vector3 helper = std::fabs(unit.x) < 0.9f ? Vector3::right() : Vector3::up();
    return Vector3::Cross(unit, helper).normalized();
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    const Quaternion qx = AboutAxis(Vector3::right(), x * Mathf::Deg2Rad);
    const Quaternion qy = AboutAxis(Vector3::up(), y * Mathf::Deg2Rad);
    const Quaternion qz = AboutAxis(Vector3::forward(), z * Mathf::Deg2Rad);
    // The rightmost factor acts first. eulerAngles reads its matrix entries for exactly this
    // order, so the two must change together.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = Normalize(*this);
    // Entries of the rotation matrix R = Ry * Rx * Rz that the angles are read from.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    // Rounding can push the value just past 1, where asin would return NaN.
    const float sinX = Mathf::Clamp(-m12, -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y = 0.0f;
    float z = 0.0f;
    // Both arguments of each atan2 carry the factor cos(x), which cancels while it is clearly
    // above zero. The limit leaves out X within about 0.08 degrees of 90 or -90.
    if (std::fabs(sinX) < 0.999999f) {
        const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
        const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
        const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Gimbal lock: Y and Z turn about the same axis, so give all of it to Y.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        y = std::atan2(-m20, m00);
    }
    return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg),
            WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis) {
    const float mag = axis.magnitude();
    if (mag < 1e-6f) return identity();
    return AboutAxis(axis / mag, angle * Mathf::Deg2Rad);
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
    Quaternion q = Normalize(*this);
    // q and -q are the same rotation; a non-negative w keeps the angle in 0..180. A turn of 270
    // about +Y therefore comes back as 90 about -Y.
    if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
    angle = 2.0f * std::acos(Mathf::Clamp(q.w, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    // This is the sine of the half angle. Near zero there is no axis to recover, so +x stands in
    // and the caller still gets a unit vector.
    const float s = std::sqrt(Mathf::Max(0.0f, 1.0f - q.w * q.w));
    axis = s > 1e-6f ? Vector3(q.x / s, q.y / s, q.z / s) : Vector3::right();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    const Vector3 f = forward.normalized();
    if (f == Vector3::zero()) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // An up along forward (or zero) leaves no plane: take the shortest turn from +z instead.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    // Rebuilding up from the other two axes makes it perpendicular even when the given up was
    // tilted, as FromBasis requires.
    const Vector3 u = Vector3::Cross(f, r);
    return Normalize(FromBasis(r, u, f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a == Vector3::zero() || b == Vector3::zero()) return identity();
    const float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-6f) return identity();
    // Opposite directions have a vanishing cross product, so a half turn about any perpendicular
    // axis is used.
    if (d <= -1.0f + 1e-6f) return AboutAxis(AnyPerpendicular(a), Mathf::PI);
    const Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin(angle) and 1 + d is 1 + cos(angle); normalising yields the
    // half-angle sine and cosine without trigonometry. At 90 degrees both are 1 and become 0.707.
    return Normalize({c.x, c.y, c.z, 1.0f + d});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
    const float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // The allowed share of the arc becomes t: 30 degrees out of 90 gives 1/3. A negative delta
    // gives a negative t and turns away from to.
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    const float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    if (d > kDotEqual) return 0.0f;
    return std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    float d = Dot(a, b);
    // q and -q are the same rotation; go the short way.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sinTheta is close to zero and the divisions below lose precision,
    // while a straight blend is almost identical.
    if (d > 0.9995f) return LerpUnclamped(a, b, t);
    const float theta = std::acos(Mathf::Min(d, 1.0f));
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    if (Dot(a, b) < 0.0f) b = {-b.x, -b.y, -b.z, -b.w};
    // A straight blend cuts inside the unit sphere, so the length must be restored.
    return Normalize(
        {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::Inverse(Quaternion q) {
    const float sqrMag = Dot(q, q);
    if (sqrMag < 1e-30f) return identity();
    // Dividing by the squared length also inverts non-unit quaternions: w = 2 alone gives 2 / 4 =
    // 0.5, and the product is 1.
    return {-q.x / sqrMag, -q.y / sqrMag, -q.z / sqrMag, q.w / sqrMag};
}

Quaternion Quaternion::Normalize(Quaternion q) {
    const float mag = std::sqrt(Dot(q, q));
    if (mag < 1e-6f) return identity();
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

}  // namespace engine
