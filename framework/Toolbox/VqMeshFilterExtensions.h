#pragma once
// The world size of a drawn mesh.
#include "engine/math/Vector3.h"
#include "engine/render/ShapeRenderer.h"

namespace Velquin {

class VqMeshFilterExtensions {
public:
    // The shape's size times the object's world scale, per axis.
    static engine::Vector3 GetRealSize(const engine::ShapeRenderer& shape);
};

}  // namespace Velquin
