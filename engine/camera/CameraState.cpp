/*
 * Blends two camera states with a single weight, so position, rotation and field of view move in
 * step.
 */
#include "engine/camera/CameraState.h"

namespace engine {

CameraState CameraState::Lerp(const CameraState& a, const CameraState& b, float t) {
    return {Vector3::LerpUnclamped(a.position, b.position, t),
            Quaternion::SlerpUnclamped(a.rotation, b.rotation, t),
            a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t};
}

}  // namespace engine
