/*
 * Evaluates easing curves as plain polynomials without clamping t, so input outside 0 to 1
 * extrapolates. The In forms are powers of t, the Out forms mirror them through the point (0.5,
 * 0.5), and the InOut forms join a scaled half of each.
 */
#include "framework/Toolbox/UtilsEase.h"

namespace Velquin {

float UtilsEase::InQuad(float t) {
    return t * t;
}
float UtilsEase::OutQuad(float t) {
    return t * (2.0f - t);
}
float UtilsEase::InOutQuad(float t) {
    return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
}

float UtilsEase::InCubic(float t) {
    return t * t * t;
}
float UtilsEase::OutCubic(float t) {
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}
float UtilsEase::InOutCubic(float t) {
    if (t < 0.5f) return 4.0f * t * t * t;
    // w carries a factor of 2, so the product equals 4 * (t - 1)^3; t = 0.75 gives -0.25 * 0.25 +
    // 1 = 0.9375.
    const float w = 2.0f * t - 2.0f;
    return (t - 1.0f) * w * w + 1.0f;
}

float UtilsEase::InQuart(float t) {
    return t * t * t * t;
}
float UtilsEase::OutQuart(float t) {
    const float u = t - 1.0f;
    // An even power loses the sign of u, hence the subtraction from 1 where the odd powers add.
    return 1.0f - u * u * u * u;
}
float UtilsEase::InOutQuart(float t) {
    if (t < 0.5f) return 8.0f * t * t * t * t;
    const float u = t - 1.0f;
    return 1.0f - 8.0f * u * u * u * u;
}

float UtilsEase::InQuint(float t) {
    return t * t * t * t * t;
}
float UtilsEase::OutQuint(float t) {
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}
float UtilsEase::InOutQuint(float t) {
    if (t < 0.5f) return 16.0f * t * t * t * t * t;
    const float u = t - 1.0f;
    return 16.0f * u * u * u * u * u + 1.0f;
}

}  // namespace Velquin
