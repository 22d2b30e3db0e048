/*
 * One slot list holds either shared or own materials, and a flag tells which.
 */
#include "framework/Toolbox/Render/Renderer.h"

namespace Velquin {

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _slots = std::move(materials);
    // New entries are shared, so the next materials() must copy again.
    _instanced = false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    if (_instanced) return _slots;
    for (auto& slot : _slots)
        if (slot) slot = std::make_shared<Material>(*slot);
    _instanced = true;
    return _slots;
}

}  // namespace Velquin
