#pragma once
// The world size of a drawn mesh.
#include "engine/math/Vector3.h"
#include "framework/Toolbox/Render/MeshFilter.h"

namespace Velquin {

class VqMeshFilterExtensions {
public:
    // The shared mesh's bounding-box size times the object's world scale, per axis; zero, logged,
    // without a mesh.
    static engine::Vector3 GetRealSize(const MeshFilter& meshFilter);
};

}  // namespace Velquin
