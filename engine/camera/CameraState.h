#pragma once
// Where a camera is and how it looks: what a virtual camera computes and a brain blends.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

struct CameraState {
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
    // Vertical field of view in degrees.
    float fieldOfView = 60.0f;

    // Position and field of view linearly, rotation along the shortest arc; t is not clamped.
    static CameraState Lerp(const CameraState& a, const CameraState& b, float t);
};

}  // namespace engine
