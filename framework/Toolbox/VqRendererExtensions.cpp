#include "framework/Toolbox/VqRendererExtensions.h"

#include "engine/log/Log.h"

namespace Velquin {

float VqRendererExtensions::GetOpacity(const Renderer& renderer) {
    const auto& slots = renderer.sharedMaterials();
    if (slots.empty() || !slots.front()) {
        engine::Log::Warning("GetOpacity: renderer has no material");
        return 0.0f;
    }
    return slots.front()->color.a;
}

void VqRendererExtensions::SetOpacity(Renderer& renderer, float a) {
    for (const auto& material : renderer.materials())
        if (material) material->color.a = a;
}

void VqRendererExtensions::SetColor(Renderer& renderer, engine::Color color) {
    for (const auto& material : renderer.materials())
        if (material) material->color = color;
}

void VqRendererExtensions::ChangeAllMaterial(Renderer& renderer, const std::shared_ptr<Material>& material) {
    renderer.SetSharedMaterials(
        std::vector<std::shared_ptr<Material>>(renderer.sharedMaterials().size(), material));
}

}  // namespace Velquin
