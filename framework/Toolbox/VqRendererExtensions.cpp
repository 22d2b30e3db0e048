/*
 * Opacity is read from the shared materials, which makes no copies, while opacity and colour are
 * written through materials(), which does. Empty slots are skipped when writing.
 */
#include "framework/Toolbox/VqRendererExtensions.h"

#include "engine/log/Log.h"

namespace Velquin {

float VqRendererExtensions::GetOpacity(const engine::Renderer& renderer) {
    const auto& slots = renderer.sharedMaterials();
    // Only the first slot counts: if it is null the result is 0, even when later slots hold
    // materials.
    if (slots.empty() || !slots.front()) {
        engine::Log::Warning("GetOpacity: renderer has no material");
        return 0.0f;
    }
    return slots.front()->color.a;
}

void VqRendererExtensions::SetOpacity(engine::Renderer& renderer, float a) {
    for (const auto& material : renderer.materials())
        if (material) material->color.a = a;
}

// Replaces alpha along with the colour, so an opacity set earlier is lost.
void VqRendererExtensions::SetColor(engine::Renderer& renderer, engine::Color color) {
    for (const auto& material : renderer.materials())
        if (material) material->color = color;
}

void VqRendererExtensions::ChangeAllMaterial(engine::Renderer& renderer,
                                             const std::shared_ptr<engine::Material>& material) {
    // The slot count comes from the current list, so a renderer without slots stays without
    // materials.
    renderer.SetSharedMaterials(
        std::vector<std::shared_ptr<engine::Material>>(renderer.sharedMaterials().size(), material));
}

}  // namespace Velquin
