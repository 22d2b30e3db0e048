#pragma once
// Flattening vectors onto the ground plane and copies with one component replaced.
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace Velquin {

class VqVectorExtensions {
public:
    // (x, 0, y): a 2D vector laid on the ground plane.
    static engine::Vector3 ToFlatVector3XZ(engine::Vector2 vector);
    // (x, z): the ground-plane part.
    static engine::Vector2 ToFlatVector2(engine::Vector3 vector);
    // (x, 0, z).
    static engine::Vector3 ToFlattened(engine::Vector3 vector);

    static engine::Vector3 SetX(engine::Vector3 vector, float value);
    static engine::Vector3 SetY(engine::Vector3 vector, float value);
    static engine::Vector3 SetZ(engine::Vector3 vector, float value);
    static engine::Vector2 SetX(engine::Vector2 vector, float value);
    static engine::Vector2 SetY(engine::Vector2 vector, float value);
};

}  // namespace Velquin
