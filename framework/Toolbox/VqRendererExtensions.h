#pragma once
// Opacity, colour and material changes over all of a renderer's material slots.
#include <memory>

#include "engine/math/Color.h"
#include "framework/Toolbox/Render/Renderer.h"

namespace Velquin {

class VqRendererExtensions {
public:
    // Alpha of the first material's colour; 0, logged, for a renderer without materials.
    static float GetOpacity(const Renderer& renderer);
    // On the renderer's own copies of its materials, never on the shared assets.
    static void SetOpacity(Renderer& renderer, float a);
    static void SetColor(Renderer& renderer, engine::Color color);
    // Every slot now shares `material`.
    static void ChangeAllMaterial(Renderer& renderer, const std::shared_ptr<Material>& material);
};

}  // namespace Velquin
