/*
 * Evaluates curves by nested blending: a quadratic point with x values 0, 10, 0 at t 0.5 blends 5
 * and 5 into 5.
 */
#include "framework/Toolbox/BezierCurve.h"

namespace Velquin {

using engine::Vector3;

Vector3 BezierCurve::Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

Vector3 BezierCurve::QuadraticCurve(Vector3 a, Vector3 b, Vector3 c, float t) {
    return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

Vector3 BezierCurve::CubicCurve(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t) {
    return Lerp(QuadraticCurve(a, b, c, t), QuadraticCurve(b, c, d, t), t);
}

}  // namespace Velquin
