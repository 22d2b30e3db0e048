#pragma once
// Holds the mesh an object is drawn with. A small stand-in until the engine's renderer brings its own.
#include <memory>

#include "engine/core/Component.h"
#include "framework/Toolbox/Render/Mesh.h"

namespace Velquin {

class MeshFilter : public engine::Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace Velquin
