/*
 * Moves a point towards a goal by a separate fraction of the remaining gap on each axis of a given
 * frame.
 */
#include "engine/camera/FollowBody.h"
#include "engine/resources/Registration.h"

#include <cmath>

namespace engine {

FollowBody::~FollowBody() = default;

VQ_REGISTER_COMPONENT(FollowBody, field(&FollowBody::offset, "offset"),
                      field(&FollowBody::damping, "damping"))

namespace {

// What is left of a jump after `damping` seconds.
constexpr float kResidual = 0.01f;

}  // namespace

float FollowBody::DampedFraction(float damp, float dt) {
    if (!(dt > 0.0f)) return 0.0f;
    if (!(damp > 0.0f)) return 1.0f;
    // Steps compound to the same result at any frame rate: with damp 1, two steps of 0.5 s each
    // leave 0.1 of the gap, so 0.01 remains, as after one step of 1 s.
    return 1.0f - std::pow(kResidual, dt / damp);
}

Vector3 FollowBody::Damp(const Vector3& current, const Vector3& desired, const Quaternion& frame,
                         float dt) const {
    const Vector3 gap = Quaternion::Inverse(frame) * (desired - current);
    const Vector3 step{gap.x * DampedFraction(damping.x, dt), gap.y * DampedFraction(damping.y, dt),
                       gap.z * DampedFraction(damping.z, dt)};
    return current + frame * step;
}

}  // namespace engine
