#pragma once
// The shape data a mesh holder points at: for now only the size of its bounding box in its own
// space. A small stand-in until the engine's renderer brings real meshes.
#include "engine/math/Vector3.h"

namespace Velquin {

class Mesh {
public:
    engine::Vector3 boundsSize;
};

}  // namespace Velquin
