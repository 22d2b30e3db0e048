#pragma once
// The follow body of a virtual camera: keeps the camera at an offset from its follow target,
// closing the gap with per-axis damping measured in the camera's own frame (x right, y up,
// z forward).
//
// Damping law, per axis: every update moves the camera by (1 - 0.01^(dt / damping)) of the gap
// that remains, so `damping` seconds after a sudden jump of the target 1 % of it is left; a damping
// of 0 snaps. The first update after the camera is enabled snaps too.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class FollowBody : public Component {
public:
    FollowBody() = default;
    FollowBody(const FollowBody&) = default;
    // Out of line, so the class's code (and its document registration) is linked wherever it is used.
    ~FollowBody() override;

    // From the target to the camera, in world axes.
    Vector3 offset{0.0f, 0.0f, -10.0f};
    // Seconds per axis of the camera's frame; negative values count as 0.
    Vector3 damping{1.0f, 1.0f, 1.0f};

    // The fraction of the remaining gap closed in `dt` seconds with `damp` seconds of damping.
    static float DampedFraction(float damp, float dt);
    // `current` moved towards `desired` by the damping law, axis by axis in `frame`'s axes.
    Vector3 Damp(const Vector3& current, const Vector3& desired, const Quaternion& frame, float dt) const;
};

}  // namespace engine
