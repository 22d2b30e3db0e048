/*
 * Implements the 2D vector operations that need a root, an angle or a clamped factor.
 */
#include "engine/math/Vector2.h"

#include "engine/math/Mathf.h"

namespace engine {

Vector2 Vector2::normalized() const {
    const float mag = magnitude();
    if (mag > 1e-5f) return *this / mag;
    return zero();
}

float Vector2::Distance(Vector2 a, Vector2 b) {
    return (a - b).magnitude();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
    const Vector2 delta = target - current;
    const float sqrDist = delta.sqrMagnitude();
    // Comparing squares avoids a root, and returning target itself prevents overshoot. From (0, 0)
    // to (3, 4) with delta 2, 25 exceeds 4, so the result is (1.2, 1.6). A negative delta moves
    // away.
    if (sqrDist == 0.0f || (maxDistanceDelta >= 0.0f && sqrDist <= maxDistanceDelta * maxDistanceDelta)) {
        return target;
    }
    return current + delta / std::sqrt(sqrDist) * maxDistanceDelta;
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    const float sqrMag = v.sqrMagnitude();
    if (sqrMag <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrMag) * maxLength;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the ratio past 1, where acos returns NaN.
    const float cosine = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    const float cross = from.x * to.y - from.y * to.x;
    // Angle supplies the size and the cross product the direction: right to up has cross 1, giving
    // +90.
    return Angle(from, to) * Mathf::Sign(cross);
}

}  // namespace engine
