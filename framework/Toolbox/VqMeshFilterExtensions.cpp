#include "framework/Toolbox/VqMeshFilterExtensions.h"

#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace Velquin {

engine::Vector3 VqMeshFilterExtensions::GetRealSize(const MeshFilter& meshFilter) {
    if (!meshFilter.sharedMesh || !meshFilter.transform()) {
        engine::Log::Warning("GetRealSize: no mesh");
        return engine::Vector3::zero();
    }
    return engine::Vector3::Scale(meshFilter.sharedMesh->boundsSize, meshFilter.transform()->lossyScale());
}

}  // namespace Velquin
