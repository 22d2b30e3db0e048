#pragma once
// Resetting a transform and replacing one component of its local position.
#include "engine/core/Transform.h"

namespace Velquin {

class VQTransformExtensions {
public:
    // Local position zero, no local rotation, local scale one.
    static engine::Transform& ResetLocalTransform(engine::Transform& transform);
    // World position zero, no world rotation, local scale one.
    static engine::Transform& ResetWorldTransform(engine::Transform& transform);

    static void SetLocalX(engine::Transform& transform, float value);
    static void SetLocalY(engine::Transform& transform, float value);
    static void SetLocalZ(engine::Transform& transform, float value);
};

}  // namespace Velquin
