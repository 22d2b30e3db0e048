/*
 * Computes each curve from a closed formula. EaseValue holds the short ones in its switch and
 * passes the back curves and the two-part exponential and circular ones to the helpers. It does
 * not clamp t: outside 0..1 a circular curve can take the root of a negative number and return
 * NaN.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

namespace {
constexpr float kHalfPi = Mathf::PI * 0.5f;

// Negative while t is below s / (s + 1), which makes the dip under the start: for s = 1.70158 it
// lasts until about t = 0.63.
float InBack(float t, float s) {
    return t * t * ((s + 1.0f) * t - s);
}
// InBack mirrored: u runs from -1 to 0, so the curve climbs past 1 and returns to it.
float OutBack(float t, float s) {
    const float u = t - 1.0f;
    return u * u * ((s + 1.0f) * u + s) + 1.0f;
}
float InOutBack(float t) {
    // The overshoot is widened for the two halves, so each half overshoots as much as the single ease.
    const float s = kBackOvershoot * 1.525f;
    if (t < 0.5f) return 0.5f * InBack(2.0f * t, s);
    // OutBack gives 0 at t = 0.5, so this half starts at 0.5, where the first one ends.
    return 0.5f * (OutBack(2.0f * t - 1.0f, s) + 1.0f);
}
float InOutExpo(float t) {
    // The powers never quite reach the ends (at t = 0 the formula gives about 0.0005), so both are
    // returned exactly.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
    return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
}
float InOutCirc(float t) {
    if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
    const float u = 2.0f * t - 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}
}  // namespace

float EaseValue(Ease ease, float t) {
    const float u = t - 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * t) - 1.0f) * 0.5f;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            // Equals 1 - (t - 1)^2: t = 0.5 gives 0.75.
            return -t * (t - 2.0f);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return u * u * u + 1.0f;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : u * (2.0f * t - 2.0f) * (2.0f * t - 2.0f) + 1.0f;
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            // An even power loses the sign of u, so it is subtracted from 1; the odd powers stay
            // negative and are added.
            return 1.0f - u * u * u * u;
        case Ease::InOutQuart:
            return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u;
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            return u * u * u * u * u + 1.0f;
        case Ease::InOutQuint:
            return t < 0.5f ? 16.0f * t * t * t * t * t : 16.0f * u * u * u * u * u + 1.0f;
        case Ease::InExpo:
            return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return InOutExpo(t);
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - u * u);
        case Ease::InOutCirc:
            return InOutCirc(t);
        case Ease::InBack:
            return InBack(t, kBackOvershoot);
        case Ease::OutBack:
            return OutBack(t, kBackOvershoot);
        case Ease::InOutBack:
            return InOutBack(t);
    }
    // Reached only by a value that is no enumerator; it eases linearly.
    return t;
}

}  // namespace engine
