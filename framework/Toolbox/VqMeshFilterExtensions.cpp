/*
 * Relies on the shape's own WorldSize, so no scaling is computed here.
 */
#include "framework/Toolbox/VqMeshFilterExtensions.h"

namespace Velquin {

engine::Vector3 VqMeshFilterExtensions::GetRealSize(const engine::ShapeRenderer& shape) {
    return shape.WorldSize();
}

}  // namespace Velquin
