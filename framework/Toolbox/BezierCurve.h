#pragma once
// Quadratic and cubic Bezier points by repeated linear interpolation; t is not clamped.
#include "engine/math/Vector3.h"

namespace Velquin {

class BezierCurve {
public:
    static engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t);
    static engine::Vector3 QuadraticCurve(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c, float t);
    static engine::Vector3 CubicCurve(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c,
                                      engine::Vector3 d, float t);
};

}  // namespace Velquin
